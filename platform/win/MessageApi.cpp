/*
 * Routes messages by the thread that owns the target window. A send on that thread calls the
 * window procedure at once; otherwise a SentMessage goes into the owner's queue and the sender
 * waits for the reply. Posts are stamped and queued, and GetMessage and PeekMessage take them out
 * through the message pump. TranslateMessage may then queue a character message, and
 * DispatchMessage chooses between timer callback, desktop placement, painting and the window
 * procedure. The thread's queue also holds the key state and the time and point of its last
 * message.
 */
#include "platform/win/MessageApi.h"

#include <atomic>

#include "platform/sys/Clock.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputState.h"
#include "platform/win/KeyTranslator.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/AtomTable.h"
#include "platform/win/detail/DesktopPlacement.h"
#include "platform/win/detail/MessagePump.h"
#include "platform/win/detail/MessageSpy.h"
#include "platform/win/detail/TimerTable.h"
#include "platform/win/detail/UpdateRegions.h"

namespace plat {
namespace {

std::atomic<DroppedMessageHandler> g_droppedMessageHandler{nullptr};

// A send on the window's own thread calls the procedure read here without
// reading the window table again.
WindowTarget TargetOf(HWND hwnd) { return WindowTable::Instance().TargetOf(hwnd); }

// Returns a copy made under the shared lock, so a broadcast calls procedures with the table
// unlocked. A window destroyed in the meantime is then simply not found by the send or post to it.
std::vector<HWND> TopLevelWindowTable() {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return table.Find(table.Desktop())->children;
}

// Queues the send for the thread and waits for its answer; 0 when the
// thread is gone or the program shuts down.
LRESULT SendToThread(DWORD threadId, std::shared_ptr<detail::SentMessage> sent) {
    // The receiving thread may want the same lock.
    HeldLocks::ExpectNone("a cross-thread send");
    if (ThreadQueue::IsDraining()) return 0;
    auto target = ThreadQueue::Find(threadId);
    if (!target) return 0;
    auto self = ThreadQueue::CurrentShared();
    // Set before Submit, since the receiving thread may take the message as soon as it is queued.
    sent->sender = self;
    if (!target->Submit(sent)) return 0;
    // Sends that arrive during the wait are served by the callback. Without it, two threads
    // sending to each other would both wait for ever.
    return self->WaitForReply(
        sent, [](const std::shared_ptr<detail::SentMessage>& incoming) { detail::MessagePump::Serve(incoming); });
}

MSG MakePostedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Time and cursor position are those of the posting, not of the moment the message is taken
    // out.
    msg.time = GetTickCount();
    msg.pt = InputState::Instance().CursorPos();
    return msg;
}

bool PostToWindow(HWND hwnd, const MSG& msg) {
    const WindowTarget target = TargetOf(hwnd);
    auto queue = target.found ? ThreadQueue::Find(target.threadId) : nullptr;
    // A queue may refuse the message even after it was found, so both cases report the same error.
    if (!queue || !queue->Post(msg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

LRESULT DispatchTimerCallback(const MSG& msg) {
    auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
    // Only a live timer's own callback is called: an address arriving in a
    // posted message is never trusted.
    if (detail::TimerTable::Instance().HasProc(msg.hwnd, GetCurrentThreadId(), msg.wParam, proc)) {
        proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
    }
    return 0;
}

}  // namespace

void PumpWaitingMessages() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posted again so that the message loop that called this pump also sees the quit and
            // its exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void ServeSentMessages() {
    // Find gives null for a thread without a queue, so such a thread has nothing to serve and the
    // call does nothing.
    if (const auto queue = ThreadQueue::Find(GetCurrentThreadId())) detail::MessagePump::ServeSent(*queue);
}

void NameMessages(LPCSTR className, std::span<const MessageName> names) {
    detail::MessageSpy::AddNames(className, names);
}

bool HasMessageQueue() { return ThreadQueue::Find(GetCurrentThreadId()) != nullptr; }

LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& task) {
    const WindowTarget target = TargetOf(hwnd);
    // A window may be in the table and yet belong to no thread; there is then nowhere to run the
    // task.
    if (!target.found || target.threadId == 0) return 0;
    if (target.threadId == GetCurrentThreadId()) return task();
    auto sent = std::make_shared<detail::SentMessage>();
    sent->hwnd = hwnd;
    // The SentMessage carries a task in place of a message number and parameters, and its result
    // comes back as the reply to the send.
    sent->task = task;
    return SendToThread(target.threadId, std::move(sent));
}

void SetDroppedMessageHandler(DroppedMessageHandler handler) { g_droppedMessageHandler = handler; }

void ReportDroppedMessages(const std::vector<MSG>& messages) {
    // Read once, so the whole batch goes to the same handler even if another is set meanwhile.
    auto handler = g_droppedMessageHandler.load();
    if (!handler) return;
    for (const MSG& msg : messages) handler(msg);
}

detail::AtomTable& RegisteredNames() {
    // Allocated once and not deleted, so the names stay usable while other static objects are
    // destroyed at exit.
    static auto* names = new detail::AtomTable;
    return *names;
}

void ShutdownMessaging() { ThreadQueue::DrainAll(); }

}  // namespace plat

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Each window goes through the full send, so those of other threads are waited for one
        // after another. Their answers are discarded.
        for (HWND top : plat::TopLevelWindowTable()) SendMessage(top, message, wParam, lParam);
        return 0;
    }
    const plat::WindowTarget target = plat::TargetOf(hwnd);
    if (!target.found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (target.threadId == GetCurrentThreadId()) {
        // Uses the procedure read together with the thread id, so the table is not searched a
        // second time.
        return plat::detail::MessagePump::CallProcedureOf(target.proc, hwnd, message, wParam, lParam);
    }
    // A window without a thread answers 0, and unlike a dead window it leaves the last error
    // alone.
    if (target.threadId == 0) return 0;
    auto sent = std::make_shared<plat::detail::SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return plat::SendToThread(target.threadId, std::move(sent));
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const plat::WindowTarget target = plat::TargetOf(hwnd);
    if (!target.found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (target.threadId == GetCurrentThreadId()) {
        plat::detail::MessagePump::CallProcedureOf(target.proc, hwnd, message, wParam, lParam);
        return TRUE;
    }
    auto sent = std::make_shared<plat::detail::SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    auto queue = plat::ThreadQueue::Find(target.threadId);
    // No sender is recorded and no reply awaited: TRUE means the message was queued, not that the
    // window has handled it.
    return queue && queue->Submit(std::move(sent)) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG msg = plat::MakePostedMessage(hwnd, message, wParam, lParam);
    // A null window means the calling thread's own queue. DispatchMessage later drops such a
    // message unless it is a timer with a callback.
    if (!hwnd) return plat::ThreadQueue::Current().Post(msg) ? TRUE : FALSE;
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : plat::TopLevelWindowTable()) PostMessage(top, message, wParam, lParam);
        // TRUE even when some of the single posts failed.
        return TRUE;
    }
    return plat::PostToWindow(hwnd, msg) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = plat::ThreadQueue::Find(threadId);
    if (!queue || !queue->Post(plat::MakePostedMessage(HWND(), message, wParam, lParam))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) { plat::ThreadQueue::Current().PostQuit(exitCode); }

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    // The handle value 0xFFFFFFFF is let through as a filter although it is no window in the
    // table. Note that -1 counts as true, so a loop that tests just for non-zero goes on after
    // this error.
    if (!msg || (hwnd && hwnd.value != 0xFFFFFFFFu && !plat::TargetOf(hwnd).found)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    plat::detail::MessagePump::Next(*msg, {hwnd, first, last}, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
    if (!msg) return FALSE;
    // Differs from GetMessage in its last argument, false here, so it returns FALSE when nothing
    // matches instead of waiting. Without PM_REMOVE the message stays queued.
    return plat::detail::MessagePump::Next(*msg, {hwnd, first, last}, (removeFlags & PM_REMOVE) != 0, false) ? TRUE
                                                                                                     : FALSE;
}

BOOL WaitMessage() {
    auto& queue = plat::ThreadQueue::Current();
    const DWORD threadId = queue.ThreadId();
    auto due = plat::detail::TimerTable::Instance().NextDueOf(threadId);
    // A timer already due counts as something to handle, so the wait is skipped. Under a virtual
    // clock the due time is not passed on, because real waiting would not bring it nearer.
    if (!due || *due > plat::Clock::Now()) {
        queue.WaitForArrival(plat::Clock::IsVirtual() ? std::nullopt : due);
    }
    // Sends that woke the thread are answered before the caller goes back to its loop.
    plat::detail::MessagePump::ServeSent(queue);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Uses the key state kept with this thread's queue. A negative result means the key makes no
    // character, as distinct from character 0.
    const int character =
        plat::CharacterOfKey(static_cast<int>(msg->wParam), plat::ThreadQueue::Current().Input().keys);
    if (character < 0) return FALSE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Queued rather than dispatched, so the window handles the key-down first if the caller
    // dispatches it next. The key's lParam goes along unchanged.
    return PostMessage(msg->hwnd, charMessage, static_cast<WPARAM>(character), msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // Tested before the window handle, because a timer with a callback may have no window.
    if (msg->message == WM_TIMER && msg->lParam != 0) return plat::DispatchTimerCallback(*msg);
    if (!msg->hwnd) return 0;
    if (msg->message == plat::detail::kDesktopPlacementMessage) return plat::detail::ApplyDesktopPlacement(*msg);
    // Painting goes through the update regions instead of straight to the procedure.
    if (msg->message == WM_PAINT) return plat::detail::UpdateRegions::Deliver(msg->hwnd, msg->wParam, msg->lParam);
    return plat::detail::MessagePump::CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

UINT RegisterWindowMessage(LPCSTR name) { return name ? plat::RegisteredNames().Add(name) : 0; }

BOOL InSendMessage() { return plat::ThreadQueue::Current().Input().inCrossThreadSend ? TRUE : FALSE; }

LONG GetMessageTime() { return static_cast<LONG>(plat::ThreadQueue::Current().Input().lastMessageTime); }

DWORD GetMessagePos() {
    const POINT pt = plat::ThreadQueue::Current().Input().lastMessagePoint;
    // Packs x into the low word and y into the high word. The point (-5, 10) gives 0x000AFFFB, so
    // a reader must sign-extend each word to get negative coordinates back.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}
