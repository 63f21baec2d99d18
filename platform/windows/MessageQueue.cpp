// Per-thread message queues: posting, sending across threads, and the message loop calls.
#include <chrono>
#include <map>

#include "platform/kernel.h"
#include "platform/windows/KeyMessages.h"
#include "platform/windows/InputState.h"
#include "platform/windows/ThreadQueueInternal.h"
#include "platform/windows/WindowRecord.h"

namespace platform {
namespace {

// Allocated and never freed, so it remains usable from QueueOwner destructors that run at thread
// exit, even late in process shutdown.
std::mutex &queuesMutex() {
    static std::mutex *mutex = new std::mutex;
    return *mutex;
}

// Maps each thread id to its queue. Entries are added by currentQueue and removed by QueueOwner at
// thread exit, and reads and writes are made under queuesMutex.
std::map<DWORD, std::shared_ptr<ThreadQueue>> &queues() {
    static auto *map = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *map;
}

// Counts the cross-thread sent messages this thread is handling, which can nest. A same-thread
// SendMessageW calls the procedure directly and is not counted, so InSendMessage stays false for
// it.
thread_local int sendDepth = 0;

// Completes a sent message and wakes its sender.
void completeSent(SentMessage *sent, LRESULT result) {
    // Copied first: once done is set and the lock drops, the sender may return and free sent, and
    // this copy keeps the sender's queue alive until the lock guard is gone.
    std::shared_ptr<ThreadQueue> sender = sent->sender;
    std::lock_guard<std::mutex> lock(sender->mutex);
    sent->result = result;
    sent->done = true;
    sender->notifyLocked();
}

// Ends the queue of a thread when the thread ends.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner() {
        if (!queue) {
            return;
        }
        // Taken out under this queue's lock and completed after it is released, because
        // completeSent locks each sender's mutex; this avoids holding two queue locks at once.
        std::deque<SentMessage *> pending;
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            queue->alive = false;
            pending.swap(queue->sent);
            queue->timers.clear();
        }
        for (SentMessage *sent : pending) {
            completeSent(sent, 0);
        }
        forgetThreadWindows(queue->threadId);
        std::lock_guard<std::mutex> lock(queuesMutex());
        queues().erase(queue->threadId);
    }
};
thread_local QueueOwner queueOwner;

// The procedure is read under the windows lock but called after the lock is released, so a
// procedure that blocks, for example in a cross-thread SendMessageW, does not hold the registry
// lock meanwhile. A vanished window or a null procedure yields 0.
LRESULT callWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(hwnd);
        if (record == nullptr) {
            return 0;
        }
        proc = record->proc;
    }
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

// Handles one message sent to this thread from another, if one waits. Returns true if it did.
bool handleOneSent(ThreadQueue &queue) {
    // Sent messages are handled in arrival order, one per call.
    SentMessage *sent = nullptr;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (queue.sent.empty()) {
            return false;
        }
        sent = queue.sent.front();
        queue.sent.pop_front();
    }
    ++sendDepth;
    LRESULT result = callWindow(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    --sendDepth;
    completeSent(sent, result);
    return true;
}

bool matches(const MSG &msg, HWND filter, UINT filterMin, UINT filterMax) {
    if (filter != nullptr && msg.hwnd != filter) {
        return false;
    }
    // A 0..0 range is the "no filter" case and matches every message.
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool takeFrom(std::deque<MSG> &from, HWND filter, UINT filterMin, UINT filterMax, MSG &out,
              bool remove) {
    // Finds the first match in queue order. When peeking without removal, the message stays where
    // it is.
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (matches(*it, filter, filterMin, filterMax)) {
            out = *it;
            if (remove) {
                from.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool inRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// One pass over the queue in priority order. Returns true with msg filled when a message is ready.
bool nextMessage(ThreadQueue &queue, HWND filter, UINT filterMin, UINT filterMax, bool remove,
                 MSG &msg, uint64_t &generation, int &timeoutMs) {
    {
        // Read before anything is looked at, so that a change made meanwhile ends the wait.
        std::lock_guard<std::mutex> lock(queue.mutex);
        // The generation is read before anything is looked at, so a change made meanwhile ends the
        // wait.
        generation = queue.generation;
    }
    // Sent messages are always handled first, whatever the filter, before anything is returned.
    while (handleOneSent(queue)) {
    }
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (takeFrom(queue.posted, filter, filterMin, filterMax, msg, remove)) {
            return true;
        }
        // The quit request ignores the window and range filters, and comes after every posted
        // message but before input. Peeking leaves it pending.
        if (queue.quitPosted) {
            msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {0, 0}};
            msg.time = static_cast<DWORD>(nowMs());
            if (remove) {
                queue.quitPosted = false;
            }
            return true;
        }
        if (takeFrom(queue.input, filter, filterMin, filterMax, msg, remove)) {
            return true;
        }
    }
    // Paint messages are made, not queued. The first shown window of this thread with an update
    // pending is chosen, and nothing is removed here, so WM_PAINT repeats until that pending state
    // is cleared.
    if (inRange(WM_PAINT, filterMin, filterMax) && findPaintMessage(queue.threadId, filter, msg)) {
        return true;
    }
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (inRange(WM_TIMER, filterMin, filterMax) && takeDueTimer(queue, filter, msg, remove)) {
        return true;
    }
    // Bounds the caller's wait so that a timer coming due wakes the loop.
    timeoutMs = msUntilNextTimer(queue);
    return false;
}

// With a backend pump, this waits in slices of at most 100 ms so that the generation is checked
// again. For example, a timeout of 250 waits 100, 30 waits 30, and no timer (negative) waits 100.
// Without a pump, it waits on the condition variable until the generation changes or the timeout
// passes.
void waitForChange(ThreadQueue &queue, uint64_t generation, int timeoutMs) {
    if (queue.pump.waitForEvents) {
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.generation != generation) {
                return;
            }
        }
        queue.pump.waitForEvents(timeoutMs < 0 ? 100 : std::min(timeoutMs, 100));
        return;
    }
    std::unique_lock<std::mutex> lock(queue.mutex);
    auto changed = [&] { return queue.generation != generation; };
    if (timeoutMs < 0) {
        queue.wakeup.wait(lock, changed);
    } else {
        queue.wakeup.wait_for(lock, std::chrono::milliseconds(timeoutMs), changed);
    }
}

} // namespace

// Must be called with the queue's mutex held. The generation bump lets wait predicates see the
// change even when the notify comes before the waiter sleeps.
void ThreadQueue::notifyLocked() {
    ++generation;
    wakeup.notify_all();
    if (pump.wake) {
        pump.wake();
    }
}

uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Creates and registers the calling thread's queue on first use, so any thread can post to or pump
// its own queue without setup.
std::shared_ptr<ThreadQueue> currentQueue() {
    if (!queueOwner.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->threadId = GetCurrentThreadId();
        std::lock_guard<std::mutex> lock(queuesMutex());
        queues()[queue->threadId] = queue;
        queueOwner.queue = queue;
    }
    return queueOwner.queue;
}

std::shared_ptr<ThreadQueue> queueOf(DWORD threadId) {
    std::lock_guard<std::mutex> lock(queuesMutex());
    auto it = queues().find(threadId);
    return it == queues().end() ? nullptr : it->second;
}

// Window input goes to the owner thread's input list, which nextMessage reads after posted
// messages and the quit request. It fails for a vanished window or a thread without a queue.
bool postInputMessage(const MSG &msg) {
    DWORD threadId = ownerThreadOf(msg.hwnd);
    if (threadId == 0) {
        return false;
    }
    std::shared_ptr<ThreadQueue> queue = queueOf(threadId);
    if (!queue) {
        return false;
    }
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->input.push_back(msg);
    queue->notifyLocked();
    return true;
}

void setThreadPump(DWORD threadId, ThreadPump pump) {
    std::shared_ptr<ThreadQueue> queue =
        threadId == GetCurrentThreadId() ? currentQueue() : queueOf(threadId);
    if (queue) {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->pump = std::move(pump);
    }
}

void clearThreadPump(DWORD threadId) { setThreadPump(threadId, ThreadPump{}); }

void wakeThread(DWORD threadId) {
    if (std::shared_ptr<ThreadQueue> queue = queueOf(threadId)) {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->notifyLocked();
    }
}

} // namespace platform

using namespace platform;

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<ThreadQueue> queue =
        threadId == GetCurrentThreadId() ? currentQueue() : queueOf(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(queue->mutex);
    // A queue whose thread has ended stays reachable through earlier references; alive refuses
    // posts to it.
    if (!queue->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->posted.push_back(MSG{nullptr, message, wParam, lParam, static_cast<DWORD>(nowMs()), {}});
    queue->notifyLocked();
    return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window posts a thread message to the calling thread.
    if (window == nullptr) {
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    }
    DWORD threadId = ownerThreadOf(window);
    if (threadId == 0) {
        return FALSE;
    }
    std::shared_ptr<ThreadQueue> queue = queueOf(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->posted.push_back(MSG{window, message, wParam, lParam, static_cast<DWORD>(nowMs()), {}});
    queue->notifyLocked();
    return TRUE;
}

// On the owning thread, the procedure is called directly. Across threads, the message lives on
// this stack while its pointer is queued to the target, and the call blocks until the target or
// its QueueOwner completes it (with 0 if the thread ends).
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD threadId = ownerThreadOf(window);
    if (threadId == 0) {
        return 0;
    }
    if (threadId == GetCurrentThreadId()) {
        return callWindow(window, message, wParam, lParam);
    }
    std::shared_ptr<ThreadQueue> target = queueOf(threadId);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::shared_ptr<ThreadQueue> self = currentQueue();
    SentMessage sent;
    sent.hwnd = window;
    sent.message = message;
    sent.wParam = wParam;
    sent.lParam = lParam;
    sent.sender = self;
    {
        std::lock_guard<std::mutex> lock(target->mutex);
        if (!target->alive) {
            return 0;
        }
        target->sent.push_back(&sent);
        target->notifyLocked();
    }
    // Wait for the reply, handling what other threads send to this one meanwhile.
    for (;;) {
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            if (sent.done) {
                return sent.result;
            }
            // Read before handling, so that anything arriving between this check and the wait
            // changes the generation and wakes the wait.
            generation = self->generation;
        }
        if (handleOneSent(*self)) {
            continue;
        }
        std::unique_lock<std::mutex> lock(self->mutex);
        self->wakeup.wait(lock, [&] { return sent.done || self->generation != generation; });
    }
}

BOOL InSendMessage() { return sendDepth > 0; }

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    std::shared_ptr<ThreadQueue> queue = currentQueue();
    for (;;) {
        uint64_t generation = 0;
        int timeoutMs = -1;
        if (nextMessage(*queue, window, filterMin, filterMax, true, *msg, generation, timeoutMs)) {
            // WM_QUIT is removed like any message, which clears the quit request, and makes the
            // loop condition FALSE.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        waitForChange(*queue, generation, timeoutMs);
    }
}

// Never blocks: one pass over the queue, then, if a backend pump exists, events waiting at that
// moment are drained with a zero wait and the queue is passed over once more.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    std::shared_ptr<ThreadQueue> queue = currentQueue();
    uint64_t generation = 0;
    int timeoutMs = -1;
    bool remove = (removeMessage & PM_REMOVE) != 0;
    if (nextMessage(*queue, window, filterMin, filterMax, remove, *msg, generation, timeoutMs)) {
        return TRUE;
    }
    // Give a display backend the chance to turn waiting events into input without blocking.
    if (queue->pump.waitForEvents) {
        queue->pump.waitForEvents(0);
        if (nextMessage(*queue, window, filterMin, filterMax, remove, *msg, generation,
                        timeoutMs)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG *msg) {
    if (msg == nullptr) {
        return FALSE;
    }
    // Other key messages are accepted but make no character; only WM_KEYDOWN can produce one.
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) {
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    // For example, Control+A (lParam with keyControlBit) gives 0x01, and Enter without Control
    // gives a carriage return. Keys that give 0 post nothing.
    wchar_t character = controlCharacterOf(msg->wParam, msg->lParam);
    if (character == 0 || msg->hwnd == nullptr) {
        return TRUE;
    }
    // The character is the next message the thread gets, ahead of anything already posted.
    std::shared_ptr<ThreadQueue> queue = currentQueue();
    std::lock_guard<std::mutex> lock(queue->mutex);
    // Pushed to the front so that the character is the very next message, ahead of anything
    // already posted.
    queue->posted.push_front(
        MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(character), msg->lParam, msg->time, msg->pt});
    queue->notifyLocked();
    return TRUE;
}

LRESULT DispatchMessageW(const MSG *msg) {
    // Set before the procedure runs, so that GetKeyState inside it reports this message's
    // modifiers.
    setDispatchKeyState(msg->message, msg->wParam, msg->lParam);
    // A timer with a callback in lParam goes to that callback with the current time, not to the
    // window procedure.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(nowMs()));
        return 0;
    }
    if (msg->hwnd == nullptr) {
        return 0;
    }
    return callWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// A flag rather than a queued message: a second call only replaces the exit code, and nextMessage
// delivers it after every posted message.
void PostQuitMessage(int exitCode) {
    std::shared_ptr<ThreadQueue> queue = currentQueue();
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->quitPosted = true;
    queue->quitCode = exitCode;
    queue->notifyLocked();
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}
