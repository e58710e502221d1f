#pragma once
// The one message pump of each thread, under GetMessage, PeekMessage and
// every loop built on them. It takes, in order: sends from other threads
// (served, never returned), posted messages, WM_QUIT, input, WM_PAINT (from
// the painting layer) and due timers; with nothing to take it waits.

#include <memory>

#include "platform/win/WindowStructs.h"
#include "platform/win/detail/MessageFilter.h"
#include "platform/win/detail/SentMessage.h"

namespace plat {
class ThreadQueue;
}  // namespace plat

namespace plat::detail {

class MessagePump {
public:
    // The next message passing the filter; removed when asked. Waits when
    // wait is set, else returns false when there is none.
    static bool Next(MSG& out, const MessageFilter& filter, bool remove, bool wait);
    // Serves every send waiting for the thread.
    static void ServeSent(ThreadQueue& queue);
    static void Serve(const std::shared_ptr<SentMessage>& sent);
    // Calls the window's procedure on the calling thread; 0 for a dead
    // window. crossThread tells InSendMessage the call serves a send.
    static LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                              bool crossThread = false);
    // The same with the procedure of a window of the calling thread that
    // the caller has read already (0 for none).
    static LRESULT CallProcedureOf(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   bool crossThread = false);
    // The innermost message the window's procedure handles on the calling
    // thread, or null.
    static const MSG* Handling(HWND hwnd);

    // The painting layer names a window of the thread that needs WM_PAINT.
    using PaintSource = bool (*)(DWORD threadId, const MessageFilter& filter, MSG& out);
    static void SetPaintSource(PaintSource source);
};

}  // namespace plat::detail
