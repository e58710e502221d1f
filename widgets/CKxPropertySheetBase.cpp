/*
 * Prepares a property sheet as it opens and answers help clicks on its caption. OnInitDialog skins
 * the buttons and shortens the tab control before the base class runs, and OnDestroy takes the
 * skins off before the base class cleans up. OnNcLButtonDown builds the help key from the captions
 * at the moment of the click.
 */
#include "widgets/CKxPropertySheetBase.h"

#include "platform/afx/CPropertyPage.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/DialogHelpKey.h"

IMPLEMENT_DYNAMIC(CKxPropertySheetBase, CPropertySheet)

BEGIN_MESSAGE_MAP(CKxPropertySheetBase, CPropertySheet)
    ON_WM_DESTROY()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The height a sheet's tab control is cut to, in dialog units.
constexpr int kCutTabHeight = 32;
constexpr int kSheetButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

}  // namespace

CKxPropertySheetBase::CKxPropertySheetBase() = default;

CKxPropertySheetBase::CKxPropertySheetBase(LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParent, iSelectPage) {}

BOOL CKxPropertySheetBase::OnInitDialog() {
    m_buttonMap.SkinChildButtons(m_hWnd);
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    // Wizards keep their full height, and TabCut stays 0 for them.
    if (!(m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97))) CutTabControl();
    return CPropertySheet::OnInitDialog();
}

void CKxPropertySheetBase::CutTabControl() {
    CTabCtrl* tab = GetTabControl();
    CRect rect;
    tab->GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect cut(0, 0, 0, kCutTabHeight);
    // Converts dialog units to pixels with the dialog's font: at a base height of 16, 32 units
    // become 32 * 16 / 8 = 64 pixels.
    MapDialogRect(&cut);
    if (cut.bottom >= rect.bottom) return;
    // With a tab control 300 pixels high and a cut height of 64, by is 236: the buttons move up by
    // 236 and the sheet gets 236 shorter.
    const int by = rect.Height() - cut.bottom;
    m_tabCut = by;
    tab->SetWindowPos(nullptr, 0, 0, rect.Width(), cut.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : kSheetButtons) {
        CWnd* button = GetDlgItem(id);
        // A sheet need not have all four buttons.
        if (!button) continue;
        CRect place;
        button->GetWindowRect(&place);
        // SetWindowPos places a child in its parent's client coordinates, so the screen rectangle
        // is converted first.
        ScreenToClient(&place);
        button->SetWindowPos(nullptr, place.left, place.top - by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - by, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKxPropertySheetBase::OnDestroy() {
    m_buttonMap.UnskinAll(m_hWnd);
    CPropertySheet::OnDestroy();
}

void CKxPropertySheetBase::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    // Other caption presses get the default handling, which moves or closes the sheet. A help
    // press is not passed on, so the system's own question mark mode does not start.
    if (nHitTest != HTHELP && !IsInHelpBand(m_hWnd, point)) {
        Default();
        return;
    }
    if (m_strCaption.IsEmpty()) return;
    CString key = m_strCaption;
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd) {
        CString title;
        page->GetWindowText(title);
        // The sheet "Settings" with the page "Colours" showing gives the title "Settings-Colours"
        // and the section "[Settings-Colours]".
        key += "-" + title;
    }
    ShowHelpText(point, key, "[" + key + "]");
}
