#pragma once
// The modal loop of dialogs: pumps messages until ended, and while the
// queue is empty tells the parent WM_ENTERIDLE (first idle pass) and the
// window WM_KICKIDLE with a growing idle count until the window answers
// 0. A WM_QUIT ends the loop with -1 and is posted again. Loops nest: a
// handler may run another modal loop, and sends from other threads are
// served meanwhile, as in every loop of the thread.

#include <functional>

#include "platform/win/WinMessages.h"

namespace plat {

class ModalLoop {
public:
    // The loop flags of the framework.
    static constexpr DWORD kNoEnterIdle = 0x0001;
    static constexpr DWORD kNoKickIdle = 0x0002;
    static constexpr DWORD kShowOnIdle = 0x0004;

    struct Hooks {
        // Takes one message and dispatches it; false for WM_QUIT. Default:
        // GetMessage, the message filter (MSGF_DIALOGBOX), translate and
        // dispatch.
        std::function<bool(MSG&)> pump;
        // Whether to go on; default: until End, or while the window lives.
        std::function<bool()> continueModal;
        // The first show when kShowOnIdle is set; default SW_SHOWNORMAL.
        std::function<void()> show;
    };

    // parent gets WM_ENTERIDLE; null sends none.
    ModalLoop(HWND hwnd, HWND parent, Hooks hooks = {});

    // Runs until ended; the result given to End, or -1.
    int Run(DWORD flags);
    // Ends the loop with result when it next looks (a WM_NULL wakes it).
    void End(int result);
    bool IsRunning() const { return running_; }

private:
    bool Pump(MSG& msg);
    bool ShouldContinue();
    void Show();
    bool IsIdleMessage(const MSG& msg);

    HWND hwnd_;
    HWND parent_;
    Hooks hooks_;
    bool running_ = false;
    bool ended_ = false;
    int result_ = -1;
    UINT lastMouseMessage_ = 0;
    POINT lastMousePoint_;
};

}  // namespace plat
