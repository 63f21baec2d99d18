// Threads as waitable handles, thread identifiers, Sleep, GetTickCount and the critical section.
//
// A thread's shared state lives in a ThreadObject held both by the running thread and by the
// handle registry; whichever lets go last frees it, so closing the handle of a running thread
// detaches it and a thread that has ended leaves nothing behind once its handle is closed.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "platform/kernel/Handles.h"

namespace {

using platform::kernel::HandleKind;

// Shared state of one thread. The lock guards the flags, exitCode and body, and changed is
// notified whenever suspended is cleared or ended is set, so a thread waiting to start and callers
// waiting for the end both wait on the same condition variable.
struct ThreadObject : platform::kernel::KernelObject {
    ThreadObject() : KernelObject(HandleKind::Thread) {}

    std::mutex lock;
    std::condition_variable changed;
    bool suspended = false;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD id = 0;
    std::function<DWORD()> body;
};

// Starts at 1 because 0 marks a thread that has no id yet in currentThreadId.
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;

// The counter wraps after 2^32 ids; the loop skips the 0 that the wrap produces, so an id handed
// out is never 0.
DWORD allocateThreadId() {
    DWORD id;
    do {
        id = nextThreadId.fetch_add(1, std::memory_order_relaxed);
    } while (id == 0);
    return id;
}

// Takes over the heap-held reference that startThread allocated and frees the box that held it. It
// then sets the thread-local id, so GetCurrentThreadId inside the thread reports the id that
// CreateThread returned.
void *threadEntry(void *argument) {
    // The thread's own reference to its state, handed over by the creator.
    std::shared_ptr<ThreadObject> self(
        std::move(*static_cast<std::shared_ptr<ThreadObject> *>(argument)));
    delete static_cast<std::shared_ptr<ThreadObject> *>(argument);
    currentThreadId = self->id;
    std::function<DWORD()> body;
    {
        std::unique_lock<std::mutex> guard(self->lock);
        // A thread created with CREATE_SUSPENDED parks here, before its body has run, until
        // ResumeThread clears the flag.
        self->changed.wait(guard, [&] { return !self->suspended; });
        body = std::move(self->body);
    }
    // The body runs without the lock held, so ResumeThread, WaitForSingleObject and
    // GetExitCodeThread on this handle do not block while it works.
    DWORD code = body();
    {
        std::lock_guard<std::mutex> guard(self->lock);
        // exitCode and ended change under one lock, so a reader never sees ended without its code.
        self->exitCode = code;
        self->ended = true;
    }
    // The notification is sent after the lock is released, so a woken waiter can take the lock at
    // once; this is what releases WaitForSingleObject.
    self->changed.notify_all();
    return nullptr;
}

// Common path of CreateThread and _beginthreadex. The object gets its id and body before the
// thread exists, so the new thread never sees them half set.
HANDLE startThread(size_t stackSize, std::function<DWORD()> body, DWORD creationFlags,
                   DWORD *threadId) {
    auto object = std::make_shared<ThreadObject>();
    object->suspended = (creationFlags & CREATE_SUSPENDED) != 0;
    object->id = allocateThreadId();
    object->body = std::move(body);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Detached because nothing joins; the thread's lifetime ends with its body, and the state is
    // freed by whichever shared_ptr is released last.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) {
        long page = ::sysconf(_SC_PAGESIZE);
        // Rounds the larger of the request and PTHREAD_STACK_MIN up to whole pages: with 4096-byte
        // pages, a request of 10000 that exceeds the minimum becomes (10000 + 4095) / 4096 * 4096
        // = 12288.
        size_t rounded = (std::max<size_t>(stackSize, PTHREAD_STACK_MIN) + page - 1) / page * page;
        pthread_attr_setstacksize(&attributes, rounded);
    }
    // This second reference belongs to the new thread, so the state survives even if the handle is
    // closed before the thread starts. On failure it is deleted here instead.
    auto *threadReference = new std::shared_ptr<ThreadObject>(object);
    pthread_t thread;
    int err = pthread_create(&thread, &attributes, threadEntry, threadReference);
    pthread_attr_destroy(&attributes);
    if (err != 0) {
        delete threadReference;
        // EAGAIN, the usual result when thread resources run out, is reported as not enough
        // memory; other codes go through ErrorFromErrno.
        SetLastError(err == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(err));
        return nullptr;
    }
    if (threadId != nullptr) {
        *threadId = object->id;
    }
    // The registry holds the second reference and returns the handle for it.
    return platform::kernel::registerHandle(std::move(object));
}

} // namespace

// The security attributes are ignored. The start routine and its parameter are captured by value
// in the body.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
    if (startAddress == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return startThread(
        stackSize, [startAddress, parameter] { return startAddress(parameter); }, creationFlags,
        threadId);
}

// initFlag is passed on as the creation flags, so CREATE_SUSPENDED works here too. Any failure is
// reported as errno EAGAIN and a result of 0, whatever the cause.
uintptr_t _beginthreadex(void *, unsigned stackSize, unsigned(__stdcall *startAddress)(void *),
                         void *argList, unsigned initFlag, unsigned *threadAddr) {
    if (startAddress == nullptr) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD id = 0;
    HANDLE handle = startThread(
        stackSize, [startAddress, argList] { return static_cast<DWORD>(startAddress(argList)); },
        initFlag, &id);
    if (handle == nullptr) {
        errno = EAGAIN;
        return 0;
    }
    if (threadAddr != nullptr) {
        *threadAddr = id;
    }
    return reinterpret_cast<uintptr_t>(handle);
}

// Suspension is a single flag rather than a count, so one call always releases the thread. The
// result is 1 if the thread was suspended, 0 if it was not, and -1 for a handle that is not a
// thread.
DWORD ResumeThread(HANDLE thread) {
    auto object = platform::kernel::lookupHandleOf<ThreadObject>(thread, HandleKind::Thread);
    if (!object) {
        return static_cast<DWORD>(-1);
    }
    DWORD previous;
    {
        std::lock_guard<std::mutex> guard(object->lock);
        previous = object->suspended ? 1 : 0;
        object->suspended = false;
    }
    object->changed.notify_all();
    return previous;
}

// A thread handle is signalled once its thread has ended; a file handle is always signalled.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // Find handles cannot be waited on. Every other kind except a thread counts as signalled at
    // once.
    std::shared_ptr<platform::kernel::KernelObject> object = platform::kernel::lookupHandle(handle);
    if (!object || object->kind == HandleKind::Find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (object->kind != HandleKind::Thread) {
        return WAIT_OBJECT_0;
    }
    auto *thread = static_cast<ThreadObject *>(object.get());
    std::unique_lock<std::mutex> guard(thread->lock);
    if (milliseconds == INFINITE) {
        thread->changed.wait(guard, [thread] { return thread->ended; });
        return WAIT_OBJECT_0;
    }
    // The deadline comes from the steady clock, so a change of the wall clock does not lengthen or
    // shorten the wait. wait_until returns the predicate, so a late end still counts.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool ended = thread->changed.wait_until(guard, deadline, [thread] { return thread->ended; });
    return ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

// Until the thread ends this reports STILL_ACTIVE, so a body that itself returns STILL_ACTIVE
// cannot be told apart from a running thread.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = platform::kernel::lookupHandleOf<ThreadObject>(thread, HandleKind::Thread);
    if (!object) {
        return FALSE;
    }
    if (exitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(object->lock);
    *exitCode = object->ended ? object->exitCode : STILL_ACTIVE;
    return TRUE;
}

// The main thread and threads started some other way get an id on their first call. It comes from
// the same counter, so it never equals the id of a thread created here.
DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) {
        currentThreadId = allocateThreadId();
    }
    return currentThreadId;
}

// 0 only yields the processor. INFINITE loops on pause, which returns after each signal handler,
// so the thread never goes on.
void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;) {
            ::pause();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Milliseconds of a monotonic clock, wrapping as a DWORD does.
DWORD GetTickCount() {
    // Computed in 64 bits and then cut to 32, so the count wraps to 0 about every 49.7 days.
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

// ---- Critical section: a recursive mutex constructed in the section's own storage ----------

namespace {

// Both checks hold at compile time, so the placement new in InitializeCriticalSection fits the
// section's storage and is aligned for it.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage),
              "the mutex must fit in the section's storage");
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION),
              "the section's storage must be aligned for the mutex");

// launder is needed because the mutex was created by placement new inside the storage bytes.
std::recursive_mutex *mutexOf(LPCRITICAL_SECTION section) {
    return std::launder(reinterpret_cast<std::recursive_mutex *>(section->storage));
}

} // namespace

// Must run before any Enter, and DeleteCriticalSection ends the mutex's life. Because the mutex is
// recursive, the owning thread may enter again, and it must leave once for each entry.
void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    new (section->storage) std::recursive_mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION section) { mutexOf(section)->~recursive_mutex(); }
