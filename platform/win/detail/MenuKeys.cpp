/*
 * Turns Alt and F10 key messages into the SC_KEYMENU command. OpensMenus keeps altAlone in the
 * thread's input state from the press of Alt to its release, so both messages must be passed in on
 * the same thread. Handle sends the command only when OpensMenus agrees.
 */
#include "platform/win/detail/MenuKeys.h"

#include <shared_mutex>

#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowTable.h"

namespace plat::detail {
namespace {

// lParam bit 29: Alt is held; bit 30: the key was down before.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;
constexpr LPARAM kRepeated = LPARAM{1} << 30;

bool OpensMenus(UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadInputState& input = ThreadQueue::Current().Input();
    switch (message) {
    case WM_SYSKEYDOWN:
        // Repeats of a held Alt are skipped, so they cannot set the flag again once it has been
        // cleared.
        if (wParam == VK_MENU && !(lParam & kRepeated)) input.altAlone = true;
        return wParam == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000);
    case WM_SYSKEYUP:
        if (wParam != VK_MENU || !input.altAlone) return false;
        input.altAlone = false;
        return true;
    case WM_SYSCHAR: return (lParam & kAltHeld) != 0;
    default: return false;
    }
}

}  // namespace

bool MenuKeys::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!OpensMenus(message, wParam, lParam)) return false;
    HWND top;
    {
        // The lock ends with this block, because SendMessage runs a window procedure that may need
        // the table itself.
        auto& table = WindowTable::Instance();
        std::shared_lock lock(table.Mutex());
        top = table.TopLevelOf(hwnd);
    }
    const LPARAM character = message == WM_SYSCHAR ? static_cast<LPARAM>(static_cast<BYTE>(wParam)) : 0;
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, character);
    return true;
}

}  // namespace plat::detail
