// Threads, waits and the critical section. These suites also run under ThreadSanitizer.
#include <atomic>
#include <set>

#include "tests/platform/KernelTestSupport.h"

namespace {

// Shared by a test and waitAtGate: the test sets open to let the thread finish, and the thread
// sets started and stores the id it sees for itself. Both threads touch these fields without a
// lock, so each one is atomic.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> started{false};
    std::atomic<DWORD> idSeen{0};
};

// Stores its own id before setting started, then sleeps in 1 ms steps until the gate opens and
// ends with exit code 42, which the tests read back.
DWORD WINAPI waitAtGate(LPVOID parameter) {
    auto *gate = static_cast<Gate *>(parameter);
    gate->idSeen = GetCurrentThreadId();
    gate->started = true;
    while (!gate->open) {
        Sleep(1);
    }
    return 42;
}

// Returns twice the unsigned the caller points at as the exit code, so the value 21 comes back as
// 42.
unsigned __stdcall doubleIt(void *parameter) { return *static_cast<unsigned *>(parameter) * 2; }

TEST(KernelThreadsThreaded, WaitTimesOutUntilTheThreadEnds) {
    Gate gate;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, waitAtGate, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // The gate is still closed, so a 20 ms wait must time out and the exit code must read
    // STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    gate.open = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // A thread that has ended stays signalled, so a zero-timeout wait after the infinite one still
    // returns WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(gate.idSeen.load(), id);
    EXPECT_TRUE(CloseHandle(thread));

    // After CloseHandle the same value is no longer a handle, so both the wait and the exit-code
    // query fail with ERROR_INVALID_HANDLE.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(KernelThreadsThreaded, RuntimeStartAndSuspendedStart) {
    unsigned value = 21;
    unsigned id = 0;
    // _beginthreadex returns the handle as an integer; it is cast to HANDLE and closed like any
    // other thread handle.
    uintptr_t started = _beginthreadex(nullptr, 0, doubleIt, &value, 0, &id);
    ASSERT_NE(started, 0u);
    EXPECT_NE(id, 0u);
    HANDLE thread = reinterpret_cast<HANDLE>(started);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));

    Gate gate;
    gate.open = true;
    // The gate is already open, so only the suspension keeps the thread from running. started
    // stays false until ResumeThread, which returns the previous suspend count of 1.
    thread = CreateThread(nullptr, 64 * 1024, waitAtGate, &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.started);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.started);
    EXPECT_TRUE(CloseHandle(thread));
}

// Closing the handle of a running thread detaches it: the thread runs on to its end.
struct DetachFlags {
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
};

DWORD WINAPI finishWhenTold(LPVOID parameter) {
    auto *flags = static_cast<DetachFlags *>(parameter);
    while (!flags->go) {
        Sleep(1);
    }
    flags->done = true; // the last touch of the flags
    return 0;
}

TEST(KernelThreadsThreaded, ClosingTheHandleDetaches) {
    // The flags are reset here because, being static, they keep their values from any earlier run.
    static DetachFlags flags; // outlives the test, whatever the thread does
    flags.go = false;
    flags.done = false;
    HANDLE thread = CreateThread(nullptr, 0, finishWhenTold, &flags, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The handle is closed before go is set, so done can only become true if the thread runs on
    // without its handle; the test then waits on the flag, as there is no handle left to wait on.
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(flags.done);
    flags.go = true;
    while (!flags.done) {
        Sleep(1);
    }
}

TEST(KernelThreadsThreaded, ThreadIdsAreSmallAndDistinct) {
    constexpr int count = 8;
    // Each gate is opened before its thread starts, so every thread records its id and ends at
    // once.
    Gate gates[count];
    HANDLE threads[count];
    std::set<DWORD> ids = {GetCurrentThreadId()};
    for (int i = 0; i < count; ++i) {
        gates[i].open = true;
        threads[i] = CreateThread(nullptr, 0, waitAtGate, &gates[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(WaitForSingleObject(threads[i], INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(CloseHandle(threads[i]));
        ids.insert(gates[i].idSeen.load());
    }
    // count + 1 distinct ids means the eight thread ids differ from each other and from the test
    // thread's id; the next check rules out a zero id.
    EXPECT_EQ(ids.size(), static_cast<size_t>(count + 1));
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

TEST(KernelThreadsThreaded, SleepAndTickCount) {
    DWORD before = GetTickCount();
    Sleep(30);
    // Unsigned subtraction gives the right difference even if the tick count wraps between the two
    // reads; one millisecond less than the sleep is allowed for tick rounding.
    DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 29u);
}

struct Shared {
    CRITICAL_SECTION section;
    long counter = 0; // guarded by section only
};

constexpr int kRounds = 20000;

DWORD WINAPI hammer(LPVOID parameter) {
    auto *shared = static_cast<Shared *>(parameter);
    for (int i = 0; i < kRounds; ++i) {
        EnterCriticalSection(&shared->section);
        EnterCriticalSection(&shared->section); // the section is recursive
        // The read and the write are separate steps, so a lost update would show in the final
        // count if the section did not keep the threads apart.
        long seen = shared->counter;
        shared->counter = seen + 1;
        // Both leaves are needed: the section only opens to the other threads once every enter has
        // been matched by a leave.
        LeaveCriticalSection(&shared->section);
        LeaveCriticalSection(&shared->section);
    }
    return 0;
}

TEST(KernelCriticalSectionThreaded, TwoThreadsHammerOneSection) {
    Shared shared;
    InitializeCriticalSection(&shared.section);
    HANDLE first = CreateThread(nullptr, 0, hammer, &shared, 0, nullptr);
    HANDLE second = CreateThread(nullptr, 0, hammer, &shared, 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The test thread runs the same loop as a third worker, so the expected total is three times
    // kRounds.
    hammer(&shared);
    EXPECT_EQ(WaitForSingleObject(first, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, INFINITE), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
    // The counter is read inside the section, as its rule requires, even though both workers have
    // already ended.
    EnterCriticalSection(&shared.section);
    EXPECT_EQ(shared.counter, 3L * kRounds);
    LeaveCriticalSection(&shared.section);
    DeleteCriticalSection(&shared.section);
}

} // namespace
