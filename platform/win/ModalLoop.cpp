/*
 * Runs a nested message loop for a dialog, alternating between an idle phase and a pumping phase.
 * While no message waits, it shows a pending window and sends the idle messages; then it pumps
 * until the queue is empty again. Hooks can replace the pump, the test for going on and the first
 * show. End just stores the result and wakes the loop, which returns it at its next check.
 */
#include "platform/win/ModalLoop.h"

#include "platform/win/HookApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat {

ModalLoop::ModalLoop(HWND hwnd, HWND parent, Hooks hooks)
    : hwnd_(hwnd), parent_(parent), hooks_(std::move(hooks)) {}

bool ModalLoop::Pump(MSG& msg) {
    if (hooks_.pump) return hooks_.pump(msg);
    if (!GetMessage(&msg, HWND(), 0, 0)) return false;
    if (!CallMsgFilter(&msg, MSGF_DIALOGBOX)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

bool ModalLoop::ShouldContinue() {
    // A hook replaces the whole test, so ended_ and the window's life then count only if the hook
    // looks at them.
    if (hooks_.continueModal) return hooks_.continueModal();
    return !ended_ && IsWindow(hwnd_);
}

void ModalLoop::Show() {
    if (hooks_.show) {
        hooks_.show();
    } else {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
    }
}

// Repeated moves to the same place, paints and caret blinks do not make
// the loop idle again.
bool ModalLoop::IsIdleMessage(const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        // Two WM_MOUSEMOVE at (10, 20) in a row: the first makes the loop idle again, the second
        // does not.
        const bool same = msg.message == lastMouseMessage_ && msg.pt.x == lastMousePoint_.x &&
                          msg.pt.y == lastMousePoint_.y;
        lastMouseMessage_ = msg.message;
        lastMousePoint_ = msg.pt;
        return !same;
    }
    return msg.message != WM_PAINT && msg.message != WM_SYSTIMER;
}

int ModalLoop::Run(DWORD flags) {
    running_ = true;
    ended_ = false;
    // Stays -1 if the window is destroyed without a call to End.
    result_ = -1;
    bool showPending = (flags & kShowOnIdle) && !IsWindowVisible(hwnd_);
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    for (;;) {
        while (idle && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
            if (showPending) {
                Show();
                showPending = false;
            }
            if (!(flags & kNoEnterIdle) && parent_ && idleCount == 0) {
                SendMessage(parent_, WM_ENTERIDLE, MSGF_DIALOGBOX, hwnd_.value);
            }
            // The count goes up with each pass, 0, 1, 2 and so on, until the window answers 0.
            // Once idle is false, Pump below blocks for the next message.
            if ((flags & kNoKickIdle) || !SendMessage(hwnd_, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) {
                idle = false;
            }
        }
        // Idle work may have ended the loop and taken the message that says so.
        if (!ShouldContinue()) {
            running_ = false;
            return result_;
        }
        do {
            if (!Pump(msg)) {
                // The exit code is read from msg, so a pump hook must leave the WM_QUIT there when
                // it returns false.
                PostQuitMessage(static_cast<int>(msg.wParam));
                running_ = false;
                return -1;
            }
            // A busy queue may keep the idle phase from coming, so these messages also bring up
            // the window.
            if (showPending && (msg.message == WM_SYSTIMER || msg.message == WM_SYSKEYDOWN)) {
                Show();
                showPending = false;
            }
            if (!ShouldContinue()) {
                running_ = false;
                return result_;
            }
            if (IsIdleMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
    }
}

void ModalLoop::End(int result) {
    result_ = result;
    ended_ = true;
    // Without a message, a loop blocked in GetMessage would not notice that it has ended.
    PostMessage(hwnd_, WM_NULL, 0, 0);
}

}  // namespace plat
