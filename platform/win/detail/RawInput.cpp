/*
 * Sorts the client-area messages of the left, right and middle buttons by virtual key and
 * direction.
 */
#include "platform/win/detail/RawInput.h"

#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

int MouseButtonOf(UINT message, bool& down) {
    // Set for any message, so false alone does not mean a release; the result must also be
    // nonzero.
    down = IsMouseButtonDown(message);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
    }
}

bool IsMouseButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

}  // namespace plat::detail
