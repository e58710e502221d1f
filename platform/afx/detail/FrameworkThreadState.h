#pragma once
// What the framework keeps per thread: the thread's CWinThread object,
// the window being created (attached by the creation hook), the message
// being handled (for Default) and the frame that routes commands.

#include "platform/win/WinMessages.h"

class CFrameWnd;
class CWinThread;
class CWnd;

namespace plat::detail {

struct FrameworkThreadState {
    CWinThread* thread = nullptr;
    CWnd* windowBeingCreated = nullptr;
    HHOOK createHook;
    MSG currentMessage;
    CFrameWnd* routingFrame = nullptr;

    static FrameworkThreadState& Current();
};

}  // namespace plat::detail
