#pragma once
// Turns a thread's raw input into window messages, on that thread, as it
// takes them from its queue. Cook finds the target window and the message
// without changing any state (beyond asking the window WM_NCHITTEST);
// Commit runs when the message is removed: it updates the thread's key
// state and double-click memory, ends mouse tracking, runs the keyboard
// and mouse hooks, activates on a click (WM_MOUSEACTIVATE) and sends
// WM_SETCURSOR.

#include "platform/win/WinMessages.h"
#include "platform/win/detail/RawInput.h"

namespace plat {
class ThreadQueue;
}  // namespace plat

namespace plat::detail {

class InputCooker {
public:
    enum class Result { Message, Dropped, Forwarded };

    struct Cooked {
        MSG msg;
        int hitTest = 0;
    };

    static Result Cook(ThreadQueue& queue, const RawInput& input, Cooked& cooked);
    // False when a hook or a click-activation ate the message.
    static bool Commit(ThreadQueue& queue, const RawInput& input, Cooked& cooked);
};

}  // namespace plat::detail
