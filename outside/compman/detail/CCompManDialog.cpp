#include "outside/compman/detail/CCompManDialog.h"

#include <cstring>

#include "outside/compman/detail/CompManLibrary.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WindowClassApi.h"

BEGIN_MESSAGE_MAP(CCompManDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CCompManDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    ApplyColors();
    return result;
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
        child->Invalidate();
    }
    Invalidate();
}

HBRUSH CCompManDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const compman::LibraryColors* colors = CompManLibrary::Instance().Colors();
    if (colors == nullptr) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(colors->text);
    pDC->SetBkColor(colors->background);
    return static_cast<HBRUSH>(colors->brush.GetSafeHandle());
}
