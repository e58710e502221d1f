/*
 * Routes the shell's add, modify and delete calls, and mouse events on icons, to one shared tray
 * icon table. A null record or an unknown message gives FALSE.
 */
#include "platform/win/NotifyIconApi.h"

#include "platform/win/WindowApi.h"
#include "platform/win/detail/TrayIconTable.h"

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data) {
    if (!data) return FALSE;
    auto& table = plat::detail::TrayIconTable::Instance();
    switch (message) {
        case NIM_ADD:
            // Only adding checks the window; the other operations return the table's own answer.
            return IsWindow(data->hWnd) && table.Add(*data);
        case NIM_MODIFY:
            return table.Modify(*data);
        case NIM_DELETE:
            return table.Delete(data->hWnd, data->uID);
        default:
            return FALSE;
    }
}

namespace plat {

bool DeliverTrayMouse(HWND hwnd, UINT id, UINT mouseMessage) {
    return detail::TrayIconTable::Instance().Deliver(hwnd, id, mouseMessage);
}

}  // namespace plat
