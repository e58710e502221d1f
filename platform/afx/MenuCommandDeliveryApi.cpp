/*
 * Turns a chosen command id into a window message and sends or posts it to the target; the one
 * piece of shared state is the process-wide announcer pointer, read at each post.
 */
#include "platform/afx/MenuCommandDeliveryApi.h"

#include <atomic>

#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/afx/detail/SystemCommands.h"

namespace {


std::atomic<MenuCommandAnnouncer> g_menuCommandAnnouncer{nullptr};

}  // namespace

BOOL DeliverMenuCommand(HWND target, UINT id, LPCSTR text, BOOL post) {
    if (!target) return FALSE;
    UINT message = WM_COMMAND;
    LPARAM lParam = 0;
    if (plat::detail::IsSystemCommand(id)) {
        POINT cursor{};
        GetCursorPos(&cursor);
        message = WM_SYSCOMMAND;
        lParam = MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y));
    }
    if (!post) return SendMessage(target, message, id, lParam) != 0;
    // The pointer is loaded once into a local, so a concurrent reset to null cannot fall between
    // the test and the call.
    if (const MenuCommandAnnouncer announce = g_menuCommandAnnouncer.load()) announce(target, id, text ? text : "");
    return PostMessage(target, message, id, lParam);
}

void SetMenuCommandAnnouncer(MenuCommandAnnouncer announcer) { g_menuCommandAnnouncer = announcer; }
