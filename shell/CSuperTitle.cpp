/*
 * Runs a dialog strip that paints its own title line and passes keystrokes and commands on to
 * others. The constructor creates and shows the window, and OnInitDialog sets its height from the
 * title font while it is being created. Colours and font are looked up again at each paint, so
 * nothing is cached between settings changes. One static pointer, shared by all strips, records
 * the current one; MakeCurrent and ShowTemplate move it and the destructor clears it. Two free
 * functions at the end run command updates over menus.
 */
#include "shell/CSuperTitle.h"

#include "comm/CStockInfo.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNAMIC(CSuperTitle, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CSuperTitle, CZelBaseDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The settings the strip draws with: the background, the title's colour
// and font.
constexpr int kBackgroundColour = 4;
constexpr int kTitleColour = 6;
constexpr int kTitleFont = 2004;
// The labels whose texts show as tips.
constexpr int kTipLabels[] = {10221, 10225, 10223};

COLORREF SettingColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->colour : RGB(0, 0, 0);
}

// Null when the setting has no entry; callers then keep the font already selected in the device
// context.
CFont* TitleFont() {
    const FontItem* item = GetPublicData()->GetFontItem(kTitleFont);
    return item ? item->GetFont() : nullptr;
}

}  // namespace

// OnInitDialog runs inside Create, while the object is still under construction, so an override in
// a derived class would not be reached here. If Create fails the object lives on without a window.
CSuperTitle::CSuperTitle(CWnd* pOwner, UINT nIDTemplate, WORD) : CZelBaseDialog(nIDTemplate, pOwner) {
    if (Create(nIDTemplate, pOwner)) AnimateShowWindow(SW_SHOW);
}

CSuperTitle::~CSuperTitle() {
    // Without this, MakeCurrent on another strip would call into a destroyed object.
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

BOOL CSuperTitle::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CDC* dc = GetDC();
    CFont* old = TitleFont() ? dc->SelectObject(TitleFont()) : nullptr;
    // The strip is made two text lines high: a measured height of 16 gives 32 pixels. The font is
    // selected only for measuring and put back before the DC is released.
    const int height = dc->GetTextExtent("A").cy;
    if (old) dc->SelectObject(old);
    ReleaseDC(dc);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), height * 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tipControls.assign(std::begin(kTipLabels), std::end(kTipLabels));
    return TRUE;
}

void CSuperTitle::SetTitle(LPCTSTR text, const StockCode* pStock) {
    // A code that finds no stock is treated like no code at all, and the title is the plain text.
    const CStockInfo* stock = pStock ? FindStockByCode(pStock, FALSE) : nullptr;
    if (stock) {
        CString code = stock->code.GetCode();
        code.TrimLeft();
        m_strTitle.Format("%s[%s]-%s", stock->GetName().GetString(), code.GetString(), text);
    } else {
        m_strTitle = text;
    }
    // A title set before the window exists is only stored; the first paint shows it.
    if (m_hWnd) Invalidate();
}

void CSuperTitle::GetTitleRect(LPRECT pRect, int* pRunningHeight) {
    CRect client;
    GetClientRect(&client);
    if (pRect) *pRect = client;
    // Added, not assigned, so a caller can stack several strips: 40 on entry and a client height
    // of 32 give 72. The caller must initialise the value.
    if (pRunningHeight) *pRunningHeight += client.Height();
}

void CSuperTitle::SetControlText(int nID, LPCTSTR text) {
    if (CWnd* control = GetDlgItem(nID)) control->SetWindowText(text);
}

void CSuperTitle::ShowControl(int nID, int nCmdShow) {
    if (CWnd* control = GetDlgItem(nID)) control->ShowWindow(nCmdShow);
}

void CSuperTitle::SetControlWidth(int nID, int nWidth) {
    CWnd* control = GetDlgItem(nID);
    if (!control) return;
    CRect rect;
    control->GetWindowRect(&rect);
    control->SetWindowPos(nullptr, 0, 0, nWidth, rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the pointer moves and the former strip is hidden; showing this one is left to the caller,
// as ShowTemplate does. Both arguments are ignored.
void CSuperTitle::MakeCurrent(int, int) {
    if (s_pCurrent && s_pCurrent != this && s_pCurrent->IsWindowVisible()) s_pCurrent->AnimateShowWindow(SW_HIDE);
    s_pCurrent = this;
}

void CSuperTitle::ShowTemplate(int nTemplateId) {
    // Hiding leaves the current pointer as it is, so a hidden strip can still be the current one.
    if (nTemplateId == -1 || static_cast<UINT>(nTemplateId) != m_nIDHelp) {
        if (IsWindowVisible()) AnimateShowWindow(SW_HIDE);
        return;
    }
    MakeCurrent(0, 0);
    if (!IsWindowVisible()) AnimateShowWindow(SW_SHOW);
}

void CSuperTitle::PlaceButtons(LPCRECT, CWnd*) {}

// Reports the background as erased, which avoids flicker; OnPaint must therefore fill the whole
// client area itself.
BOOL CSuperTitle::OnEraseBkgnd(CDC*) { return TRUE; }

void CSuperTitle::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, SettingColour(kBackgroundColour));
    // The test comes after the fill, so an empty title still clears the old one from the screen.
    if (m_strTitle.IsEmpty()) return;
    CFont* old = TitleFont() ? dc.SelectObject(TitleFont()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(SettingColour(kTitleColour));
    dc.DrawText(m_strTitle, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
}

// Labels get the same background as the strip, so they blend into it; other control kinds keep the
// base class's colours.
HBRUSH CSuperTitle::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_STATIC) return CZelBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const COLORREF background = SettingColour(kBackgroundColour);
    pDC->SetTextColor(SettingColour(kTitleColour));
    pDC->SetBkColor(background);
    return GetPublicData()->MakeSolidBrush(background);
}

void CSuperTitle::OnMouseMove(UINT nFlags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Rectangles are compared in screen coordinates because GetWindowRect delivers those. Ids the
    // template lacks are skipped, and the first label under the pointer ends the search.
    for (int id : m_tipControls) {
        CWnd* control = GetDlgItem(id);
        CRect rect;
        if (!control) continue;
        control->GetWindowRect(&rect);
        if (!rect.PtInRect(screen)) continue;
        CString text;
        control->GetWindowText(text);
        ShowDialogTip(screen, CString(), text, 0);
        break;
    }
    CZelBaseDialog::OnMouseMove(nFlags, point);
    ::SetCursor(::LoadCursor(HINSTANCE(), IDC_ARROW));
}

BOOL CSuperTitle::PreTranslateMessage(MSG* pMsg) {
    // Everything outside the keyboard range, and keys pressed while no view is active, take the
    // normal dialog path.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return CZelBaseDialog::PreTranslateMessage(pMsg);
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
    CView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !::IsWindow(view->m_hWnd)) return CZelBaseDialog::PreTranslateMessage(pMsg);
    frame->SetActiveView(view);
    // Focus moves first, so the keys that follow go straight to the view. Returning TRUE then
    // stops this message from being dispatched to the strip as well.
    view->SetFocus();
    view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

BOOL CSuperTitle::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(kParentCommand, nID, 0)) return TRUE;
    return CZelBaseDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CSuperTitle::OnDestroy() {
    m_tipControls.clear();
    CZelBaseDialog::OnDestroy();
}

void UpdateMenuCommandUI(CMenu* pMenu, CFrameWnd* pFrame, BOOL bAllItems) {
    if (pFrame) UpdateMenuCommandUI(pMenu, pFrame, pFrame->m_bAutoMenuEnable, bAllItems);
}

void UpdateMenuCommandUI(CMenu* pMenu, CCmdTarget* target, BOOL autoMenuEnable, BOOL bAllItems) {
    if (!pMenu || !target) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    if (!bAllItems) {
        // Guards the unsigned subtraction below, which would wrap round on an empty menu. With
        // five items the index is 4.
        if (state.m_nIndexMax == 0) return;
        state.m_nIndex = state.m_nIndexMax - 1;
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        state.DoUpdate(target, autoMenuEnable);
        return;
    }
    // Handlers may insert or delete items; they move the walk's index and
    // end with them.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // Id 0 is a separator and -1 a popup; neither has a command to update.
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
        state.DoUpdate(target, autoMenuEnable);
    }
    // Counted afresh, since handlers in the first pass may have changed the number of items.
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        if (CMenu* sub = pMenu->GetSubMenu(i)) UpdateMenuCommandUI(sub, target, autoMenuEnable, TRUE);
    }
}
