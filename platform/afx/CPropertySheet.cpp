/*
 * Runs a dialog of tabbed pages from a template it builds in memory. DoModal and Create both call
 * BuildTemplate; on WM_INITDIALOG the tab control is subclassed, and the Default call in
 * OnInitDialog reaches DefWindowProc, where InitSheet makes the tabs, sizes the sheet to its
 * largest page and shows the start page. From then on m_nActive is the index of the page shown,
 * and ShowPage moves it to another page. SetActivePage and tab clicks ask the old page's
 * OnKillActive before ShowPage asks the new page's OnSetActive. OK and Apply share ApplyPages.
 */
#include "platform/afx/CPropertySheet.h"

#include <algorithm>
#include <string>

#include "platform/afx/CPropertyPage.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/core/StringTable.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleSheetInit)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabSelChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabSelChange)
END_MESSAGE_MAP()

namespace plat {
namespace {

// The sheet's template before its own initialisation, in dialog units:
// the tab control at the top, the buttons in a row below it.
constexpr short kSheetMargin = 4;
// Exactly four buttons and three gaps: 4 * 50 + 3 * 4 = 212. Only a start, as InitSheet resizes
// the tab control.
constexpr short kStartTabWidth = 212;
constexpr short kStartTabHeight = 60;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;

constexpr DWORD kModalSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
constexpr DWORD kModelessSheetStyle = kModalSheetStyle | WS_VISIBLE;
// The frame of a page's template, which a page inside a sheet loses.
constexpr DWORD kPageFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME |
                                   WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_CENTERMOUSE;

struct SheetButton {
    int id;
    const char* text;
};
// Their order here is their order from left to right; layout, resizing and hiding walk this table.
constexpr SheetButton kSheetButtons[] = {
    {IDOK, "确定"}, {IDCANCEL, "取消"}, {ID_APPLY_NOW, "应用(&A)"}, {IDHELP, "帮助"}};

bool IsWizard(DWORD flags) { return (flags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }

// Rounds to the nearest pixel; quarters is 4 across and 8 down. 7 units with a base of 6 give (42
// + 2) / 4 = 11 for 10.5.
int DialogUnitsToPixels(int units, int baseUnit, int quarters) { return (units * baseUnit + quarters / 2) / quarters; }

}  // namespace
}  // namespace plat

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof(PROPSHEETHEADER); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
    plat::StringTable::Load(nIDCaption, m_strCaption);
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
    m_strCaption = pszCaption ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

// Before the window exists the page is only listed, and InitSheet makes its tab. Later its tab
// goes at the end, but the sheet is not resized for it.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_hWnd) m_tabCtrl.InsertItem(static_cast<int>(m_pages.size()) - 1, pPage->GetTitle());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// With pages 0, 1 and 2 and page 1 active, removing 1 first shows 2; the erase then shifts that
// page down and m_nActive follows from 2 to 1. Removing the last page while active shows the one
// before; removing the only one leaves -1. The page object is not deleted.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* page = m_pages[nPage];
    if (m_hWnd && nPage == m_nActive) {
        const int next = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
        if (next >= 0) ShowPage(next);
    }
    if (page->m_hWnd) page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_hWnd) {
        m_tabCtrl.DeleteItem(nPage);
        if (m_nActive > nPage || m_nActive >= GetPageCount()) --m_nActive;
        m_tabCtrl.SetCurSel(m_nActive);
    }
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_nActive : static_cast<int>(m_psh.nStartPage); }

// Without a window this only picks the start page. Otherwise the active page is asked to save
// before the change, and its refusal keeps it.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = nPage;
        return TRUE;
    }
    if (nPage == m_nActive) return TRUE;
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return FALSE;
    return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

CTabCtrl* CPropertySheet::GetTabControl() const { return m_tabCtrl.m_hWnd ? &m_tabCtrl : nullptr; }

void CPropertySheet::SetTitle(LPCTSTR lpszText) {
    m_strCaption = lpszText ? lpszText : "";
    if (m_hWnd) SetWindowText(m_strCaption);
}

void CPropertySheet::BuildTemplate(DWORD dwStyle, DWORD dwExStyle) {
    using namespace plat;
    m_template = DialogTemplate();
    m_template.style = dwStyle | DS_SETFONT;
    m_template.exStyle = dwExStyle;
    m_template.caption = static_cast<const char*>(m_strCaption);
    m_template.pointSize = 9;
    m_template.faceName = "宋体";
    m_template.cx = kSheetMargin * 2 + kStartTabWidth;
    const short buttonTop = kSheetMargin * 2 + kStartTabHeight;
    m_template.cy = buttonTop + kButtonHeight + kSheetMargin;

    DialogItemTemplate tab;
    tab.className = WC_TABCONTROL;
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.style = WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_MULTILINE;
    tab.x = kSheetMargin;
    tab.y = kSheetMargin;
    tab.cx = kStartTabWidth;
    tab.cy = kStartTabHeight;
    m_template.items.push_back(tab);

    // The buttons the sheet shows stand right-aligned in their order; the
    // others wait hidden and disabled at the far right.
    const auto shown = [this](int id) {
        if (id == ID_APPLY_NOW) return !(m_psh.dwFlags & PSH_NOAPPLYNOW);
        if (id == IDHELP) return (m_psh.dwFlags & PSH_HASHELP) != 0;
        return true;
    };
    const int visible = static_cast<int>(std::count_if(std::begin(kSheetButtons), std::end(kSheetButtons),
                                                       [&](const SheetButton& b) { return shown(b.id); }));
    // With Apply but no Help, three buttons show in slots 1, 2 and 3, at x = 58, 112 and 166 in a
    // sheet 220 wide. Help takes slot 3 too, but hidden.
    int slot = 4 - visible;
    int hiddenSlot = 3;
    for (const SheetButton& b : kSheetButtons) {
        DialogItemTemplate button;
        button.className = WC_BUTTON;
        button.id = b.id;
        button.text = b.text;
        button.style = WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (b.id == ID_APPLY_NOW) button.style |= WS_DISABLED;
        const int at = shown(b.id) ? slot++ : hiddenSlot--;
        // Disabled as well as hidden, so that the keyboard cannot reach it.
        if (!shown(b.id)) button.style = (button.style & ~WS_VISIBLE) | WS_DISABLED;
        button.x = static_cast<short>(m_template.cx - kSheetMargin - (4 - at) * kButtonWidth - (3 - at) * kButtonGap);
        button.y = buttonTop;
        button.cx = kButtonWidth;
        button.cy = kButtonHeight;
        m_template.items.push_back(button);
    }
}

// The mode flags and template are made anew on each run, so earlier use as a modeless sheet leaves
// nothing behind in them.
INT_PTR CPropertySheet::DoModal() {
    m_bModeless = FALSE;
    m_psh.dwFlags &= ~PSH_MODELESS;
    BuildTemplate(plat::kModalSheetStyle, 0);
    InitModalIndirect(&m_template, m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    m_bModeless = TRUE;
    m_psh.dwFlags |= PSH_MODELESS;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    BuildTemplate(dwStyle == static_cast<DWORD>(-1) ? plat::kModelessSheetStyle : dwStyle, dwExStyle);
    return CreateIndirect(&m_template, m_pParentWnd);
}

BOOL CPropertySheet::OnInitDialog() {
    // Done before Default, because InitSheet measures the tab control and its rows depend on this
    // style.
    if (!m_bStacked) m_tabCtrl.ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
    const BOOL result = static_cast<BOOL>(Default());
    // A modeless sheet that is no wizard loses its button row: the window is cut at the top of OK,
    // so with the window's top at 100 and OK's at 400 it becomes 300 high. The buttons stay as
    // hidden windows, and UpdateApplyButton then leaves Apply alone.
    if (m_bModeless && !plat::IsWizard(m_psh.dwFlags)) {
        CRect ok;
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), ok.top - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const plat::SheetButton& b : plat::kSheetButtons) {
            CWnd* button = GetDlgItem(b.id);
            button->ShowWindow(SW_HIDE);
            button->EnableWindow(FALSE);
        }
    }
    // Comes last, once the size is final; a child sheet stays where it was put.
    if (!(GetStyle() & WS_CHILD)) CenterWindow();
    return result;
}

LRESULT CPropertySheet::HandleSheetInit(WPARAM wParam, LPARAM lParam) {
    // Must come first, as InitSheet already works through m_tabCtrl.
    m_tabCtrl.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    return HandleInitDialog(wParam, lParam);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return CDialog::DefWindowProc(message, wParam, lParam);
    InitSheet();
    return TRUE;
}

void CPropertySheet::InitSheet() {
    for (int i = 0; i < GetPageCount(); ++i) m_tabCtrl.InsertItem(i, m_pages[i]->GetTitle());
    // The largest page, in pixels of each page's own font.
    CRect pages(0, 0, 0, 0);
    for (CPropertyPage* page : m_pages) {
        const plat::DialogTemplate* dialog = plat::DialogResources::Find(page->m_lpszTemplateName);
        if (!dialog) continue;
        const SIZE units = plat::DialogBaseUnits(*dialog);
        pages.right = std::max<LONG>(pages.right, plat::DialogUnitsToPixels(dialog->cx, units.cx, 4));
        pages.bottom = std::max<LONG>(pages.bottom, plat::DialogUnitsToPixels(dialog->cy, units.cy, 8));
    }
    CRect tab;
    m_tabCtrl.GetWindowRect(&tab);
    ScreenToClient(&tab);
    // The tab control is at least as wide as the row of shown buttons.
    int buttonsLeft = tab.right;
    for (const plat::SheetButton& b : plat::kSheetButtons) {
        CWnd* button = GetDlgItem(b.id);
        if (!(button->GetStyle() & WS_VISIBLE)) continue;
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        buttonsLeft = std::min<int>(buttonsLeft, rect.left);
    }
    const int width = std::max<int>(pages.Width() + 4, tab.right - buttonsLeft);
    // The width is set first, since it decides how many rows the tabs take; AdjustRect then turns
    // the page size into the tab control's outer size, rows included.
    m_tabCtrl.SetWindowPos(nullptr, 0, 0, width, tab.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tabCtrl.AdjustRect(TRUE, &pages);
    // How far the tab control grew, negative if it shrank. The buttons move and the sheet grows by
    // the same amount, which keeps the margins: from 260 to 304 wide, they move 44 right.
    const CSize grow(width - tab.Width(), pages.Height() - tab.Height());
    m_tabCtrl.SetWindowPos(nullptr, 0, 0, width, pages.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const plat::SheetButton& b : plat::kSheetButtons) {
        CWnd* button = GetDlgItem(b.id);
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        button->SetWindowPos(nullptr, rect.left + grow.cx, rect.top + grow.cy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + grow.cx, window.Height() + grow.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No page is shown yet, so ShowPage has none to hide.
    m_nActive = -1;
    if (GetPageCount() == 0) return;
    // With 3 pages, a start index of 5 becomes 2, the last. If that page refuses, the first is
    // tried.
    const int start = std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
    if (!ShowPage(start) && start != 0) ShowPage(0);
}

bool CPropertySheet::CreatePageWindow(CPropertyPage& page) {
    const plat::DialogTemplate* source = plat::DialogResources::Find(page.m_lpszTemplateName);
    if (!source) {
        plat::LogNotice("property page " + std::to_string(page.m_nIDHelp) + ": no template");
        return false;
    }
    // A copy, so the resource itself keeps its frame. Without WS_VISIBLE the page stays hidden
    // until OnSetActive agrees; WS_EX_CONTROLPARENT lets the Tab key reach the page's controls.
    plat::DialogTemplate child = *source;
    child.style = (child.style & ~plat::kPageFrameStyles) | WS_CHILD | DS_CONTROL;
    child.exStyle |= WS_EX_CONTROLPARENT;
    child.x = 0;
    child.y = 0;
    // Reset because a page may get a new window when its sheet is shown again, and that window
    // loads the fields afresh.
    page.m_bFirstSetActive = TRUE;
    page.m_bModified = FALSE;
    page.m_pSheet = this;
    return page.CreateIndirect(&child, this) != FALSE;
}

// The reverse of InitSheet's AdjustRect: from the tab control's outer rectangle to the area
// inside, in the sheet's client coordinates because the pages are its children.
CRect CPropertySheet::PageArea() const {
    CRect area;
    m_tabCtrl.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tabCtrl.AdjustRect(FALSE, &area);
    return area;
}

// The new page must exist and agree before the old one is hidden, so a refusal leaves the old page
// in place. OnKillActive is not called here; that is up to the caller.
bool CPropertySheet::ShowPage(int nPage) {
    CPropertyPage* page = GetPage(nPage);
    if (!page || (!page->m_hWnd && !CreatePageWindow(*page))) return false;
    if (!page->OnSetActive()) {
        // After a click the control has already moved its selection, so it is put back.
        m_tabCtrl.SetCurSel(m_nActive);
        return false;
    }
    CPropertyPage* old = GetPage(m_nActive);
    if (old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
    const CRect area = PageArea();
    // Above the tab control, whose pane it covers.
    ::SetWindowPos(page->m_hWnd, HWND(), area.left, area.top, area.Width(), area.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_nActive = nPage;
    m_tabCtrl.SetCurSel(nPage);
    return true;
}

// Only the active page is asked to save; the others were asked when the user left them. If page 1
// of 0 to 2 refuses, 0 has already applied, 2 is not asked and the change flags are not cleared
// here.
bool CPropertySheet::ApplyPages() {
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (!page->m_hWnd) continue;
        if (!page->OnApply()) {
            if (i != m_nActive) ShowPage(i);
            return false;
        }
    }
    for (CPropertyPage* page : m_pages) page->m_bModified = FALSE;
    UpdateApplyButton();
    return true;
}

// EndDialog only ends a modal run, so a modeless sheet destroys its window and nResult is dropped.
void CPropertySheet::Close(int nResult) {
    if (m_bModeless) {
        DestroyWindow();
    } else {
        EndDialog(nResult);
    }
}

void CPropertySheet::UpdateApplyButton() {
    CWnd* apply = m_hWnd ? GetDlgItem(ID_APPLY_NOW) : nullptr;
    if (!apply || !(apply->GetStyle() & WS_VISIBLE)) return;
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->m_bModified; });
    apply->EnableWindow(modified);
}

void CPropertySheet::OnOK() {
    if (ApplyPages()) Close(IDOK);
}

// Only the page shown can refuse; after that each page with a window is reset before the sheet
// closes.
void CPropertySheet::OnCancel() {
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnQueryCancel()) return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd) page->OnReset();
    }
    Close(IDCANCEL);
}

void CPropertySheet::OnApplyNow() { ApplyPages(); }

void CPropertySheet::OnTabSelChanging(NMHDR*, LRESULT* pResult) {
    // A nonzero result stops the tab control from changing its selection.
    CPropertyPage* active = GetActivePage();
    *pResult = active && active->m_hWnd && !active->OnKillActive();
}

void CPropertySheet::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    // The old page was already asked in OnTabSelChanging, so ShowPage is called directly.
    ShowPage(m_tabCtrl.GetCurSel());
    *pResult = 0;
}
