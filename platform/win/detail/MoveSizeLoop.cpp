/*
 * Drags a window's position or edges along with the pointer. Run records the starting rectangle,
 * takes the capture and lets RunCaptureLoop pass each message to Step, which follows the pointer,
 * ends the loop or lets the message through. Follow computes a rectangle, offers it to the window
 * procedure and hands the outcome to Place. Each proposal is worked out from the starting
 * rectangle and the press point, so a handler's changes do not add up from one move to the next.
 */
#include "platform/win/detail/MoveSizeLoop.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/CaptureLoop.h"
#include "platform/win/detail/WindowPositioner.h"

namespace plat::detail {
namespace {

// A corner belongs to two of these four tests, so dragging it moves two edges.
bool MovesLeftEdge(UINT edge) { return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT; }
bool MovesRightEdge(UINT edge) { return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT; }
bool MovesTopEdge(UINT edge) { return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT; }
bool MovesBottomEdge(UINT edge) { return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT; }

// std::clamp needs its upper bound not to be below the lower. With a minimum of 100 and a maximum
// of 50, the result is 100.
int TrackedLength(int length, LONG minimum, LONG maximum) {
    return std::clamp<int>(length, minimum, std::max(minimum, maximum));
}

}  // namespace

// The masked part of the command tells sizing from moving, and the bits left over are the edge:
// SC_SIZE + WMSZ_LEFT sizes by the left edge.
MoveSizeLoop::MoveSizeLoop(HWND hwnd, UINT command, POINT pressedAt)
    : hwnd_(hwnd), sizing_((command & SC_COMMAND_MASK) == SC_SIZE), edge_(command & ~SC_COMMAND_MASK),
      start_(pressedAt) {}

void MoveSizeLoop::Run() {
    const bool held = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    const bool found = WindowTable::Instance().Read(hwnd_, false, [&](const WindowObject& window) {
        original_ = window.rect;
        return !(window.style & WS_MAXIMIZE);
    });
    if (!held || !found) return;
    if (sizing_) limits_ = WindowPositioner::MinMaxInfo(hwnd_);
    SetCapture(hwnd_);
    SendMessage(hwnd_, WM_ENTERSIZEMOVE, 0, 0);
    RunCaptureLoop(hwnd_, [this](const MSG& msg) { return Step(msg); });
    // Put back before WM_EXITSIZEMOVE, so its handler sees the final place.
    if (cancelled_) Place(original_);
    // A handler may have given the capture to another window, which must keep it.
    if (GetCapture() == hwnd_) ReleaseCapture();
    SendMessage(hwnd_, WM_EXITSIZEMOVE, 0, 0);
}

CaptureStep MoveSizeLoop::Step(const MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE: Follow(msg.pt); return CaptureStep::Drop;
    case WM_LBUTTONUP: return CaptureStep::End;
    case WM_KEYDOWN:
        cancelled_ = msg.wParam == VK_ESCAPE;
        return cancelled_ || msg.wParam == VK_RETURN ? CaptureStep::End : CaptureStep::Drop;
    default: return IsKeyOrMouseMessage(msg.message) ? CaptureStep::Drop : CaptureStep::Dispatch;
    }
}

void MoveSizeLoop::Follow(POINT pt) {
    RECT rect = sizing_ ? Sized(pt) : Moved(pt);
    SendMessage(hwnd_, sizing_ ? WM_SIZING : WM_MOVING, sizing_ ? edge_ : 0, reinterpret_cast<LPARAM>(&rect));
    // The handler of the message just sent may have destroyed the window.
    if (IsWindow(hwnd_)) Place(rect);
}

RECT MoveSizeLoop::Moved(POINT pt) const { return CRect(original_) + POINT{pt.x - start_.x, pt.y - start_.y}; }

RECT MoveSizeLoop::Sized(POINT pt) const {
    const CRect from(original_);
    const auto width = [&](int change) {
        return TrackedLength(from.Width() + change, limits_.ptMinTrackSize.x, limits_.ptMaxTrackSize.x);
    };
    const auto height = [&](int change) {
        return TrackedLength(from.Height() + change, limits_.ptMinTrackSize.y, limits_.ptMaxTrackSize.y);
    };
    const int dx = pt.x - start_.x;
    const int dy = pt.y - start_.y;
    RECT rect = original_;
    // The opposite edge stays fixed and the length is limited, not the pointer. For a window from
    // 100 to 300 whose left edge is dragged by 30, the width is 170 and left becomes 130; with a
    // minimum of 180, left stops at 120.
    if (MovesLeftEdge(edge_)) rect.left = from.right - width(-dx);
    if (MovesRightEdge(edge_)) rect.right = from.left + width(dx);
    if (MovesTopEdge(edge_)) rect.top = from.bottom - height(-dy);
    if (MovesBottomEdge(edge_)) rect.bottom = from.top + height(dy);
    return rect;
}

void MoveSizeLoop::Place(const RECT& rect) {
    const CRect to(rect);
    // A move keeps the current size, even if the WM_MOVING handler changed the rectangle's.
    SetWindowPos(hwnd_, HWND(), to.left, to.top, to.Width(), to.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (sizing_ ? 0 : SWP_NOSIZE));
}

}  // namespace plat::detail
