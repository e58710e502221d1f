/*
 * Finds the next message for a thread and runs window procedures on it. Next loops over serving
 * sends, trying the sources in TakeMessage and waiting, until a source yields a message or the
 * caller does not want to wait. Sends reach a procedure through Serve, CallWindow and
 * CallProcedureOf, each step adding its own cleanup on exit. Procedures may ask for messages
 * themselves, so this code is re-entered on the same thread, and the input queue can change while
 * an event is being examined. The handled messages form a per-thread chain that Handling searches.
 */
#include "platform/win/detail/MessagePump.h"

#include <atomic>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/InputCooker.h"
#include "platform/win/detail/MessageSpy.h"
#include "platform/win/detail/TimerTable.h"

namespace plat::detail {
namespace {

// Shared by all threads, hence atomic; while it is null, TakeGeneratedMessage goes straight to the
// timers.
std::atomic<MessagePump::PaintSource> g_paintSource{nullptr};

// The messages the thread's window procedures are handling, innermost
// first; the frames live on the stack of CallWindow (no destructor runs at
// thread exit, when windows may still be destroyed).
struct HandlingFrame {
    MSG msg;
    const HandlingFrame* outer;
};
thread_local const HandlingFrame* t_handling = nullptr;

// The procedure's answer, told to the spy when it listens.
LRESULT CallProcedure(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The spy is fetched once, so Enter and Leave stay paired even when spying stops during the
    // call.
    MessageSpy* spy = MessageSpy::Active();
    if (!spy) return proc(hwnd, message, wParam, lParam);
    spy->Enter(hwnd, message, wParam, lParam);
    // A procedure that throws leaves with 0.
    struct Told {
        MessageSpy* spy;
        LRESULT result = 0;
        ~Told() { spy->Leave(result); }
    } told{spy};
    told.result = proc(hwnd, message, wParam, lParam);
    return told.result;
}

bool IsLiveWindow(HWND hwnd) {
    // False is the fallback for a handle the table does not know.
    return WindowTable::Instance().Read(hwnd, false, [](const WindowObject&) { return true; });
}

// A posted message whose window died after it was posted is dropped.
bool TakePostedMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG& out) {
    while (queue.TakePosted(filter, remove, out)) {
        if (!out.hwnd || IsLiveWindow(out.hwnd)) return true;
        // A removed message is reported by itself. A peeked one is still queued, so the dead
        // window's messages are purged from the queue; otherwise the loop would find the same
        // message again forever.
        ReportDroppedMessages(remove ? std::vector<MSG>{out} : queue.PurgeWindow(out.hwnd));
    }
    return false;
}

// Walks the raw events by index and cooks each into a message. The index moves on only past events
// the filter rejects, which stay queued for a later call; after a removal the same index already
// names the following event.
bool TakeInputMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG& out) {
    std::size_t index = 0;
    while (auto input = queue.InputAt(index)) {
        InputCooker::Cooked cooked;
        const auto result = InputCooker::Cook(queue, *input, cooked);
        auto still = queue.InputAt(index);
        // Cooking can run window procedures. The sequence number shows whether the same event is
        // still at this index; if not, the walk restarts from the front.
        if (!still || still->sequence != input->sequence) {
            // A procedure asked for messages meanwhile and took events.
            index = 0;
            continue;
        }
        // An event that yields no message is removed even when only peeking.
        if (result != InputCooker::Result::Message) {
            queue.RemoveInput(input->sequence);
            continue;
        }
        if (!filter.Matches(cooked.msg.hwnd, cooked.msg.message)) {
            ++index;
            continue;
        }
        if (!remove) {
            out = cooked.msg;
            return true;
        }
        // The event leaves the queue before Commit, so code that Commit runs cannot take it a
        // second time. When Commit refuses, the event is gone and the loop goes on with the next
        // one.
        queue.RemoveInput(input->sequence);
        if (InputCooker::Commit(queue, *input, cooked)) {
            out = cooked.msg;
            return true;
        }
    }
    return false;
}

bool TakeGeneratedMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG& out) {
    auto paint = g_paintSource.load();
    // Timers are asked only when no window needs painting, so pending paints hold back due timers.
    if (!(paint && paint(queue.ThreadId(), filter, out)) &&
        !TimerTable::Instance().TakeDue(queue.ThreadId(), filter, remove, out)) {
        return false;
    }
    // These messages were never queued, so they get the time and cursor position of the moment
    // they are taken.
    out.time = GetTickCount();
    out.pt = InputState::Instance().CursorPos();
    return true;
}

bool TakeMessage(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG& out) {
    if (TakePostedMessage(queue, filter, remove, out)) return true;
    // WM_QUIT is taken without regard to the filter, but only once no posted message passes it.
    if (queue.TakeQuit(remove, out)) {
        out.time = GetTickCount();
        return true;
    }
    return TakeInputMessage(queue, filter, remove, out) || TakeGeneratedMessage(queue, filter, remove, out);
}

// When the thread must look again without being woken: its next timer,
// in real time only (virtual time moves its timers through Advance).
std::optional<std::uint64_t> WakeDeadline(DWORD threadId) {
    if (Clock::IsVirtual()) return std::nullopt;
    return TimerTable::Instance().NextDueOf(threadId);
}

}  // namespace

bool MessagePump::Next(MSG& out, const MessageFilter& filter, bool remove, bool wait) {
    auto queue = ThreadQueue::CurrentShared();
    for (;;) {
        queue->Mark();
        // Sends are served on every pass, so even a peek that finds nothing answers waiting
        // senders.
        ServeSent(*queue);
        if (TakeMessage(*queue, filter, remove, out)) {
            // A peek leaves the time and point of the last message as they were.
            if (remove) {
                queue->Input().lastMessageTime = out.time;
                queue->Input().lastMessagePoint = out.pt;
            }
            return true;
        }
        if (!wait) return false;
        queue->WaitForArrival(WakeDeadline(queue->ThreadId()));
    }
}

void MessagePump::ServeSent(ThreadQueue& queue) {
    while (auto sent = queue.TakeSent()) Serve(sent);
}

void MessagePump::Serve(const std::shared_ptr<SentMessage>& sent) {
    LRESULT result = 0;
    // The sender is answered even when the procedure throws.
    struct Answer {
        // Holding result by reference lets the destructor see the value assigned later; after a
        // throw it is still 0. A send without a sender is not answered.
        const std::shared_ptr<SentMessage>& sent;
        LRESULT& result;
        ~Answer() {
            if (sent->sender) sent->sender->Complete(*sent, result);
        }
    } answer{sent, result};
    if (sent->task) {
        result = sent->task();
    } else {
        result = CallWindow(sent->hwnd, sent->message, sent->wParam, sent->lParam, true);
    }
}

LRESULT MessagePump::CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool crossThread) {
    const DWORD self = GetCurrentThreadId();
    // A window of another thread gives a null procedure, just as a dead one does, so the call
    // returns 0. The procedure runs after Read has returned.
    WNDPROC proc = WindowTable::Instance().Read(hwnd, WNDPROC{}, [&](const WindowObject& window) {
        return window.threadId == self ? window.proc : WNDPROC{};
    });
    return CallProcedureOf(proc, hwnd, message, wParam, lParam, crossThread);
}

LRESULT MessagePump::CallProcedureOf(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     bool crossThread) {
    if (!proc) return 0;
    bool& inSend = ThreadQueue::Current().Input().inCrossThreadSend;
    // Calls nest: a plain call made while a cross-thread send is served sees false, and the outer
    // procedure sees true again afterwards, also after a throw.
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{inSend, inSend};
    inSend = crossThread;
    HandlingFrame frame{MSG{}, t_handling};
    frame.msg.hwnd = hwnd;
    frame.msg.message = message;
    frame.msg.wParam = wParam;
    frame.msg.lParam = lParam;
    // The chain must be unhooked before frame dies, which Leave does on every way out.
    t_handling = &frame;
    struct Leave {
        const HandlingFrame* outer;
        ~Leave() { t_handling = outer; }
    } leave{frame.outer};
    return CallProcedure(proc, hwnd, message, wParam, lParam);
}

// The result points into a stack frame of CallProcedureOf, so it is valid only until that
// procedure call returns.
const MSG* MessagePump::Handling(HWND hwnd) {
    for (const HandlingFrame* frame = t_handling; frame; frame = frame->outer) {
        if (frame->msg.hwnd == hwnd) return &frame->msg;
    }
    return nullptr;
}

void MessagePump::SetPaintSource(PaintSource source) { g_paintSource = source; }

}  // namespace plat::detail
