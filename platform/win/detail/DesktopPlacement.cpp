/*
 * Packs the four edges of a rectangle into the two parameters of a posted message and unpacks them
 * on the window's thread, which relies on both parameters being 64 bits wide.
 */
#include "platform/win/detail/DesktopPlacement.h"

#include <cstdint>

#include "platform/base/CRect.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// Two coordinates in one 64-bit parameter.
std::uint64_t PackPair(LONG first, LONG second) {
    // Going through 32 unsigned bits keeps a negative second value from spilling into the first:
    // (-8, 30) packs to 0xFFFFFFF80000001E.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) | static_cast<std::uint32_t>(second);
}

LONG First(std::uint64_t pair) { return static_cast<LONG>(static_cast<std::uint32_t>(pair >> 32)); }
LONG Second(std::uint64_t pair) { return static_cast<LONG>(static_cast<std::uint32_t>(pair)); }

}  // namespace

void PostDesktopPlacement(HWND topLevel, const RECT& screenRect) {
    PostMessage(topLevel, kDesktopPlacementMessage, static_cast<WPARAM>(PackPair(screenRect.left, screenRect.top)),
                static_cast<LPARAM>(PackPair(screenRect.right, screenRect.bottom)));
}

LRESULT ApplyDesktopPlacement(const MSG& msg) {
    const auto topLeft = static_cast<std::uint64_t>(msg.wParam);
    const auto bottomRight = static_cast<std::uint64_t>(msg.lParam);
    const CRect placed(First(topLeft), Second(topLeft), First(bottomRight), Second(bottomRight));
    RECT current{};
    // A window that is gone or already has this rectangle is left alone, which spares it a
    // needless SetWindowPos.
    if (!GetWindowRect(msg.hwnd, &current) || CRect(current) == placed) return 0;
    SetWindowPos(msg.hwnd, HWND(), placed.left, placed.top, placed.Width(), placed.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

}  // namespace plat::detail
