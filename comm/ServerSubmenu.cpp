/*
 * Fills a popup menu with one channel's servers. The server count is checked before the popup is
 * created, so a FALSE for too few servers leaves the menu untouched.
 */
#include "comm/ServerSubmenu.h"

#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "platform/afx/CMenu.h"

BOOL BuildServerSubmenu(CMenu* menu, WORD channel, LPCTSTR currentServer, LPCTSTR action) {
    std::vector<CString> names;
    if (menu == nullptr || GetSiteSettings().ListServersOfType(names, channel) <= 1) return FALSE;
    if (!menu->CreatePopupMenu()) return FALSE;
    int index = 0;
    for (const CString& name : names) {
        if (name.IsEmpty()) continue;
        // Skipped names use up no index: the third item of channel 2 gets 0x1022.
        const UINT command = ServerMenuCommand(index++, channel);
        if (name.CompareNoCase(currentServer ? currentServer : "") == 0) {
            menu->AppendMenu(MF_STRING | MF_CHECKED, command, CString(action) + name);
        } else {
            menu->AppendMenu(MF_STRING, command, name);
        }
    }
    return TRUE;
}
