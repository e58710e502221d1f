#include "platform/gtk/detail/PointerInput.h"

#include <cmath>

#include "platform/base/CPoint.h"
#include "platform/win/InputRouter.h"
#include "platform/win/InputState.h"
#include "platform/win/WinMessages.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

POINT ScreenPoint(double xRoot, double yRoot) {
    return {static_cast<LONG>(std::floor(xRoot)), static_cast<LONG>(std::floor(yRoot))};
}

// Motion that does not change the cursor position (our own warps come
// back as such) is not news.
void MoveTo(POINT pt) {
    if (CPoint(InputState::Instance().CursorPos()) != CPoint(pt)) InputRouter::Mouse(WM_MOUSEMOVE, pt);
}

UINT ButtonDownMessage(unsigned button) {
    switch (button) {
    case 1: return WM_LBUTTONDOWN;
    case 2: return WM_MBUTTONDOWN;
    case 3: return WM_RBUTTONDOWN;
    default: return 0;
    }
}

}  // namespace

void RouteButton(const GdkEventButton& event) {
    // Double clicks are the window manager's to find; GDK's extra
    // double-press events would count twice.
    if (event.type != GDK_BUTTON_PRESS && event.type != GDK_BUTTON_RELEASE) return;
    const UINT down = ButtonDownMessage(event.button);
    if (!down) return;
    InputRouter::Mouse(event.type == GDK_BUTTON_PRESS ? down : down + 1, ScreenPoint(event.x_root, event.y_root));
}

void RouteMotion(const GdkEventMotion& event) { MoveTo(ScreenPoint(event.x_root, event.y_root)); }

void RouteScroll(const GdkEventScroll& event) {
    int delta = 0;
    if (event.direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
    if (event.direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
    if (!delta) return;
    MoveTo(ScreenPoint(event.x_root, event.y_root));
    InputRouter::Mouse(WM_MOUSEWHEEL, POINT{}, delta);
}

void RouteCrossing(const GdkEventCrossing& event) {
    if (event.detail == GDK_NOTIFY_INFERIOR) return;
    MoveTo(ScreenPoint(event.x_root, event.y_root));
}

}  // namespace plat::detail
