#pragma once
// Sending, posting and taking messages. A send to a window of the calling
// thread calls its procedure directly (re-entrant); a send to another
// thread's window waits in that thread's queue until the thread takes it
// (in any message loop, or while it waits in a send of its own), and the
// sender serves sends to itself meanwhile. A send to a dead window or an
// ended thread returns 0 at once. Posting is thread safe.

#include <functional>
#include <span>
#include <vector>

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends without waiting for the answer when the window is another thread's.
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE (last error set) for a dead window or an ended thread. A null
// window posts to the calling thread; HWND_BROADCAST to every top-level
// window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE for a thread without a queue (it has not used the window manager
// yet) or one that ended.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// 0 for WM_QUIT, -1 for a filter window that is not a window, else TRUE.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
// Blocks until a message arrives that the thread has not yet looked at.
BOOL WaitMessage();
// Posts WM_CHAR (WM_SYSCHAR) for a key-down that makes a character.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same number for the same name (ASCII case ignored), from 0xC000 in
// order of first registration; 0 for an empty name.
UINT RegisterWindowMessage(LPCSTR name);
// Whether the running window procedure serves another thread's send.
BOOL InSendMessage();
LONG GetMessageTime();
DWORD GetMessagePos();

namespace plat {

namespace detail {
class AtomTable;
}  // namespace detail

// Dispatches every message waiting for the calling thread; a WM_QUIT found
// is posted again and ends the pump.
void PumpWaitingMessages();
// Serves the sends other threads wait in; takes no posted message.
void ServeSentMessages();
// Names the message spy writes for a window class's own messages, which
// layers above the window manager define (the controls' messages).
struct MessageName {
    UINT message;
    LPCSTR name;
};
void NameMessages(LPCSTR className, std::span<const MessageName> names);
// Whether the calling thread has used the window manager, and so has a
// message queue.
bool HasMessageQueue();
// Runs task on hwnd's thread and returns its result: directly on that
// thread, else as a cross-thread send. 0 for a dead window or thread.
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& task);
// Posted messages dropped because their window was destroyed or their
// thread ended go to this handler, so records they carry can be freed.
using DroppedMessageHandler = void (*)(const MSG& msg);
void SetDroppedMessageHandler(DroppedMessageHandler handler);
void ReportDroppedMessages(const std::vector<MSG>& messages);
// The names of RegisterWindowMessage (shared with registered clipboard
// formats).
detail::AtomTable& RegisteredNames();
// At shutdown: answers every waiting cross-thread send with 0; later
// cross-thread sends return 0 at once.
void ShutdownMessaging();

}  // namespace plat
