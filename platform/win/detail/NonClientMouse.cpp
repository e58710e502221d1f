/*
 * Turns left-button presses on the frame into WM_SYSCOMMAND messages sent to the window itself.
 * ButtonDown maps most hit-test codes straight to a command, but a caption button first gets its
 * command from CommandOfButton and is then followed by TrackCaptionButton until the button is
 * released. The command goes out only if that ends over the button. DoubleClick handles the
 * caption and system menu itself and hands scroll bars back to ButtonDown.
 */
#include "platform/win/detail/NonClientMouse.h"

#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/detail/CaptureLoop.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/NonClientPainter.h"

namespace plat::detail {
namespace {

LRESULT SendSysCommand(HWND hwnd, UINT command, LPARAM lParam) {
    return SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
}

DWORD WindowStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

}  // namespace

LRESULT NonClientMouse::ButtonDown(HWND hwnd, int hitTest, LPARAM screenPoint) {
    switch (hitTest) {
    case HTCAPTION: return SendSysCommand(hwnd, SC_MOVE | HTCAPTION, screenPoint);
    case HTSYSMENU: return SendSysCommand(hwnd, SC_MOUSEMENU | HTSYSMENU, screenPoint);
    case HTMENU: return SendSysCommand(hwnd, SC_MOUSEMENU, screenPoint);
    case HTVSCROLL: return SendSysCommand(hwnd, SC_VSCROLL | HTVSCROLL, screenPoint);
    case HTHSCROLL: return SendSysCommand(hwnd, SC_HSCROLL | HTHSCROLL, screenPoint);
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTHELP: {
        // Looked up before tracking, so a minimise or maximise button without its style box yields
        // 0 and is never captured or drawn pushed.
        const UINT command = CommandOfButton(hwnd, hitTest);
        if (command && TrackCaptionButton(hwnd, hitTest)) SendSysCommand(hwnd, command, screenPoint);
        return 0;
    }
    default: break;
    }
    if (hitTest >= HTSIZEFIRST && hitTest <= HTSIZELAST) {
        // Turns the sizing hit-test code into the matching WMSZ edge in the low bits of SC_SIZE.
        // In the usual Windows numbering HTBOTTOMRIGHT is 17, so 17 - 10 + 1 gives 8,
        // WMSZ_BOTTOMRIGHT.
        return SendSysCommand(hwnd, SC_SIZE | (hitTest - HTSIZEFIRST + WMSZ_LEFT), screenPoint);
    }
    return 0;
}

LRESULT NonClientMouse::DoubleClick(HWND hwnd, int hitTest, LPARAM screenPoint) {
    const DWORD style = WindowStyleOf(hwnd);
    switch (hitTest) {
    case HTCAPTION:
        if (!(style & WS_MAXIMIZEBOX) || !(style & WS_SYSMENU)) return 0;
        return SendSysCommand(hwnd, (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, screenPoint);
    case HTSYSMENU: return SendSysCommand(hwnd, SC_CLOSE, screenPoint);
    case HTVSCROLL:
    // The second press of a quick pair arrives as a double click, so it must count as a press or
    // fast clicking would lose every other step.
    case HTHSCROLL: return ButtonDown(hwnd, hitTest, screenPoint);
    default: return 0;
    }
}

UINT NonClientMouse::CommandOfButton(HWND hwnd, int hitTest) {
    const DWORD style = WindowStyleOf(hwnd);
    switch (hitTest) {
    case HTCLOSE: return SC_CLOSE;
    case HTHELP: return SC_CONTEXTHELP;
    case HTMINBUTTON:
        if (!(style & WS_MINIMIZEBOX)) return 0;
        return (style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
    // Reached with HTMAXBUTTON, since ButtonDown passes no other code than the four caption
    // buttons.
    default:
        if (!(style & WS_MAXIMIZEBOX)) return 0;
        return (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    }
}

bool NonClientMouse::TrackCaptionButton(HWND hwnd, int hitTest) {
    // With the button already up no WM_LBUTTONUP would come to end the loop below, so nothing is
    // tracked.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return false;
    bool over = true;
    SetCapture(hwnd);
    NonClientPainter::PaintCaptionButton(hwnd, hitTest, true);
    RunCaptureLoop(hwnd, [&](const MSG& msg) {
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) {
            // Other key and mouse input is swallowed while the button is held; the rest is
            // dispatched so that the window goes on working.
            return IsKeyOrMouseMessage(msg.message) ? CaptureStep::Drop : CaptureStep::Dispatch;
        }
        const bool nowOver = NonClientArea::HitTest(hwnd, msg.pt) == hitTest;
        // Repaints just when the pointer crosses the button's edge, not on each move.
        if (nowOver != over) NonClientPainter::PaintCaptionButton(hwnd, hitTest, nowOver);
        over = nowOver;
        return msg.message == WM_LBUTTONUP ? CaptureStep::End : CaptureStep::Drop;
    });
    // Messages dispatched in the loop can move the capture elsewhere, and another window's capture
    // must not be released here.
    if (GetCapture() == hwnd) ReleaseCapture();
    NonClientPainter::PaintCaptionButton(hwnd, hitTest, false);
    return over;
}

}  // namespace plat::detail
