/*
 * Gives the library's dialogs a common look: centred, with spaced list rows and the colours the
 * program handed over. Labels, edits and the background fetch their colours through OnCtlColor
 * whenever they paint, while list views and tree views store theirs and have to be sent new ones
 * by ApplyColors. Both ways read the same colour record, which may be absent, and then fall back
 * to the system's look.
 */
#include "outside/compman/detail/CCompManDialog.h"

#include <cstring>

#include "outside/compman/detail/CompManLibrary.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WindowClassApi.h"

BEGIN_MESSAGE_MAP(CCompManDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The templates place the windows at the screen's corner, over the main
// window's menu bar: they open centred on their owner instead.
BOOL CCompManDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    if ((GetStyle() & WS_CHILD) == 0) CenterWindow();
    SpaceListRows();
    ApplyColors();
    return result;
}

// Rows of the font's own height touch one another: the lists and the
// combo boxes' drop-down lists get a few pixels between them.
void CCompManDialog::SpaceListRows() {
    // The row height is read and set again 4 pixels larger, 12 becoming 16, so this must run once
    // per dialog; a second call would widen the rows further. A failed read is negative and
    // changes nothing.
    constexpr int kRowSpacing = 4;
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
        char name[32] = {};
        GetClassName(child->m_hWnd, name, sizeof name);
        if (std::strcmp(name, WC_LISTBOX) == 0) {
            const LRESULT height = child->SendMessage(LB_GETITEMHEIGHT, 0, 0);
            if (height > 0) child->SendMessage(LB_SETITEMHEIGHT, 0, height + kRowSpacing);
        } else if (std::strcmp(name, WC_COMBOBOX) == 0) {
            const LRESULT height = child->SendMessage(CB_GETITEMHEIGHT, 0, 0);
            if (height > 0) child->SendMessage(CB_SETITEMHEIGHT, 0, height + kRowSpacing);
        }
    }
}

void CCompManDialog::ApplyColors() {
    const compman::LibraryColors* colors = CompManLibrary::Instance().Colors();
    const COLORREF background = colors != nullptr ? colors->background : GetSysColor(COLOR_WINDOW);
    const COLORREF text = colors != nullptr ? colors->text : GetSysColor(COLOR_WINDOWTEXT);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
        char name[32] = {};
        GetClassName(child->m_hWnd, name, sizeof name);
        if (std::strcmp(name, WC_LISTVIEW) == 0) {
            child->SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
            child->SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
            child->SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
        } else if (std::strcmp(name, WC_TREEVIEW) == 0) {
            child->SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
            child->SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
        }
        // The other children repaint too, since labels and edits pick up new colours only through
        // OnCtlColor.
        child->Invalidate();
    }
    Invalidate();
}

HBRUSH CCompManDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const compman::LibraryColors* colors = CompManLibrary::Instance().Colors();
    if (colors == nullptr) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(colors->text);
    pDC->SetBkColor(colors->background);
    // The brush stays the property of the library's colour record; the caller paints with it and
    // does not delete it.
    return static_cast<HBRUSH>(colors->brush.GetSafeHandle());
}
