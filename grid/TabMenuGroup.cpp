/*
 * Builds a popup menu from the entries, waits for the choice and passes the chosen entry to the
 * container that owns it.
 */
#include "grid/TabMenuGroup.h"

#include "grid/CTableBaseWnd.h"
#include "grid/ReportTabItem.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "widgets/CZelMenu.h"

int TabMenuGroup::TrackMenu(CPoint point) {
    if (m_entries.empty() || m_pOwner == nullptr) return 0;
    CZelMenu menu;
    menu.CreatePopupMenu();
    UINT command = 0;
    for (const auto& entry : m_entries) {
        CString caption;
        CTableBaseWnd::GetMenuEntryCaption(*entry, caption);
        // Commands start at 1 because TrackPopupMenu with TPM_RETURNCMD answers 0 for no choice;
        // the third caption thus returns 3 and picks m_entries[2].
        menu.AppendMenu(MF_STRING, ++command, caption);
    }
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON;
    const UINT chosen = menu.TrackPopupMenu(flags, point.x, point.y, m_pOwner);
    if (chosen == 0 || chosen > m_entries.size()) return 0;
    ReportTabItem& entry = *m_entries[chosen - 1];
    return entry.owner != nullptr ? entry.owner->ShowMenuEntry(entry) : 0;
}
