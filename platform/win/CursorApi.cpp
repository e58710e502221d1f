/*
 * Keeps the cursor shape and display count in InputState and calls the backend only when what the
 * user sees may change. SetCursor stores a shape, ShowCursor moves the count, and SetDefaultCursor
 * picks a shape for a hit-test code and sets it through SetCursor.
 */
#include "platform/win/CursorApi.h"

#include "platform/gdi/IconApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputState.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/WindowClassTable.h"

namespace plat {
namespace {

void ShowShape(HCURSOR cursor) { Backend::Current()->CursorChanged(cursor); }

HCURSOR ClassCursorOf(HWND hwnd) {
    // The shared pointer keeps the class alive between the two table reads.
    const auto cls = WindowTable::Instance().Read(
        hwnd, std::shared_ptr<detail::WindowClass>(), [](const WindowObject& window) { return window.windowClass; });
    return detail::WindowClassTable::Instance().Read(cls, HCURSOR(), [](const detail::WindowClass& c) { return c.cursor; });
}

LPCSTR SizingCursorFor(int hitTest) {
    switch (hitTest) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

}  // namespace

bool SetDefaultCursor(HWND hwnd, int hitTest) {
    if (hitTest == HTERROR) return false;
    const HCURSOR cursor =
        hitTest == HTCLIENT ? ClassCursorOf(hwnd) : LoadCursor(HINSTANCE(), SizingCursorFor(hitTest));
    // Stops here because SetCursor with null would hide the pointer.
    if (!cursor) return false;
    SetCursor(cursor);
    return true;
}

}  // namespace plat

HCURSOR SetCursor(HCURSOR cursor) {
    auto& state = plat::InputState::Instance();
    const HCURSOR previous = state.SetCursorShape(cursor);
    // Adding 0 just reads the count. While it is negative the shape is only stored, and ShowCursor
    // shows it later.
    if (previous != cursor && state.AddCursorShowCount(0) >= 0) plat::ShowShape(cursor);
    return previous;
}

HCURSOR GetCursor() { return plat::InputState::Instance().CursorShape(); }

int ShowCursor(BOOL show) {
    auto& state = plat::InputState::Instance();
    const int count = state.AddCursorShowCount(show ? 1 : -1);
    // Only crossings matter: -1 to 0 shows the stored shape, 0 to -1 hides it.
    if (count == (show ? 0 : -1)) plat::ShowShape(count >= 0 ? state.CursorShape() : HCURSOR());
    return count;
}
