// The container as a window: made by the page view, laid out with its
// grid, strip, bars and sash, painted, and told of its strip's tabs.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "grid/CGridTableReport.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/GridSetup.h"
#include "grid/ReportTabItem.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CQorTabManageSet.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "views/NestedPageView.h"

IMPLEMENT_DYNCREATE(CTableBaseWnd, CPageTableWnd)
REGISTER_CLASS_ROLE(CTableBaseWnd, ClassRole::kQuoteTable);

BEGIN_MESSAGE_MAP(CTableBaseWnd, CPageTableWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CTableBaseWnd::OnTabChange)
    ON_REGISTERED_MESSAGE(g_msgRButtonUpActiveTab, &CTableBaseWnd::OnTabRightButtonUp)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTableStripStyle = 0x80000;
constexpr DWORD kTableStripBits = 0x20308000;
constexpr DWORD kTableStripWindowStyle = 0x56000000;
constexpr UINT kTableStripId = static_cast<UINT>(-1);
constexpr DWORD kHorzBarStyle = 0x50000000;
constexpr DWORD kVertBarStyle = 0x50000001;
constexpr int kTableFontMember = 18;
constexpr int kTableBackgroundColor = 4;
constexpr int kVertBarWidth = 16;
constexpr int kSashWidth = 5;
constexpr int kNarrowestClientRest = 50;
constexpr int kPromptTop = 18;
constexpr char kClickPrompt[] = "鼠标单击加载报价...";
constexpr char kOwnBlockName[] = "自选板块";
constexpr UINT kGridId = static_cast<UINT>(-1);
constexpr char kHypertextSection[] = "选项";
constexpr char kHypertextOption[] = "报价是否使用超文本";
constexpr char kHypertextPageKey[] = "报价htm";
constexpr char kHypertextDefaultPage[] = "report.htm";
constexpr UINT kHypertextViewId = 10163;

// A bar that has no window counts as hidden; the handle is tested first, so IsWindowVisible is
// asked of real windows only.
bool IsVisibleWindow(const CWnd& window) { return window.m_hWnd != nullptr && window.IsWindowVisible(); }

}  // namespace

// The strip object lives from here on but gets its window only in Create, so methods may use
// m_pTabStrip without a null test. The spare item points back to this container.
CTableBaseWnd::CTableBaseWnd()
    : m_pTabStrip(std::make_unique<CZelCoolTab>(kTableStripStyle)), m_pSpareItem(std::make_unique<ReportTabItem>()) {
    m_pTabStrip->SetTabStyle(m_pTabStrip->GetTabStyle() | kTableStripBits);
    m_pSpareItem->owner = this;
}

// ClearTabs(true) also runs in OnDestroy, so it must cope with a second call. This one serves a
// container whose window was never made.
CTableBaseWnd::~CTableBaseWnd() { ClearTabs(true); }

// CWnd::Create runs OnCreate before it returns, so the bars exist by the time the strip is made.
// m_pOwnerView is set first because OwnerFrame falls back on it.
BOOL CTableBaseWnd::Create(const ViewParamBlock* params, const RECT& rect, CWnd* pageView, UINT id) {
    m_pOwnerView = pageView;
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pageView, id)) return FALSE;
    m_pTabStrip->Create(this, kTableStripWindowStyle, kTableStripId);
    m_pTabStrip->LoadMarketTabs(m_dwMarketTabFlags);
    ViewParamBlock page;
    // LoadTabs takes a pointer it may write through, so it gets a copy and the caller's block
    // stays as it was. Null params are handed on as null.
    if (params != nullptr) page = *params;
    LoadTabs(params != nullptr ? &page : nullptr, 0, CString(), nullptr);
    return TRUE;
}

BOOL CTableBaseWnd::CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) {
    return Create(&page, rect, parent, id);
}

// Gives 1 only when a grid is there to show the page; SwitchToTab can fail after it has already
// touched the tabs.
int CTableBaseWnd::OpenTablePage(const PageInfo& page, int pageId, BOOL refresh) {
    return SwitchToTab(&page, pageId, refresh) ? 1 : 0;
}

int CTableBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The bars start with an empty rectangle; Layout gives them their place once there is a grid.
    m_horzBar.Create(kHorzBarStyle, CRect(), this, kHorzBarId);
    m_vertBar.Create(kVertBarStyle, CRect(), this, kVertBarId);
    if (const CFont* font = GetPublicData()->FontMember(kTableFontMember).GetFont()) {
        SendMessage(WM_SETFONT, static_cast<WPARAM>(font->m_hObject.value), 0);
    }
    return 0;
}

// Hands the key to the grid with lParam packed again as WM_KEYDOWN carries it: count 1 with flags
// 0x14D becomes 0x014D0001. Without a valid grid the key is dropped.
void CTableBaseWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsGridValid()) {
        m_pActiveGrid->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>(nRepCnt | (nFlags << 16)));
    }
}

// The tabs are cleared while the window still exists. The nested view is destroyed but not deleted
// here, since it deletes itself; the pointer is then dropped so that nothing uses it later.
void CTableBaseWnd::OnDestroy() {
    ClearTabs(true);
    if (m_pHypertextView != nullptr && ::IsWindow(m_pHypertextView->m_hWnd)) m_pHypertextView->DestroyWindow();
    m_pHypertextView = nullptr;
    CWnd::OnDestroy();
}

// The option is read only while no nested view exists: once one is made, switching the option off
// no longer ends the split. A missing grid, or one that is not a CGridTableReport, gives FALSE
// through the cast.
BOOL CTableBaseWnd::UseHypertextQuote() {
    if (m_pActiveGrid != nullptr && m_pActiveGrid->IsInActivePage()) return FALSE;
    if (m_pHypertextView == nullptr && IniReadInt(kHypertextSection, kHypertextOption, 0, GetOptionsFilePath()) == 0) {
        return FALSE;
    }
    return dynamic_cast<CGridTableReport*>(m_pActiveGrid) != nullptr;
}

// Makes the view once and then returns the same one. The member is set only after NestInto
// succeeds, so a failed attempt returns null and the next call tries again.
CWnd* CTableBaseWnd::EnsureHypertextView(const CString& pageFile) {
    if (m_pHypertextView != nullptr) return m_pHypertextView;
    // The view lies in a higher layer: made by its class name.
    const CRuntimeClass* kind = ClassOfRole(ClassRole::kHtmlView);
    // While the unique_ptr still owns the object, a class that lacks either of the two bases is
    // deleted on the early return.
    std::unique_ptr<CObject> made(kind != nullptr ? kind->CreateObject() : nullptr);
    auto* nested = dynamic_cast<NestedPageView*>(made.get());
    auto* window = dynamic_cast<CWnd*>(made.get());
    if (nested == nullptr || window == nullptr) return nullptr;
    // From here on the view deletes itself, made or not.
    made.release();
    if (!nested->NestInto(this, kHypertextViewId, pageFile)) return nullptr;
    m_pHypertextView = window;
    return m_pHypertextView;
}

// The ini key doubles as the folder name: with no entry in the file the path is the program's
// folder, then 报价htm\report.htm.
CString CTableBaseWnd::HypertextPageFile() {
    const CString page = IniGetString(kHypertextSection, kHypertextPageKey, kHypertextDefaultPage, GetOptionsFilePath());
    return GetAppPath(kPathSelfDir) + kHypertextPageKey + "\\" + page;
}

// There is one bar of each direction, so asking for a bar also redirects its notifications to the
// given grid; a null grid leaves it with no window to notify. Any other value of which gives null.
CScrollBarEx* CTableBaseWnd::GetViewScrollBar(int which, CWnd* grid) {
    CScrollBarEx* bar = which == 0 ? &m_horzBar : which == 1 ? &m_vertBar : nullptr;
    if (bar != nullptr) bar->SetNotifyWnd(grid != nullptr ? grid->m_hWnd : HWND());
    return bar;
}

CViewCutPage* CTableBaseWnd::GetParentPageView() const { return ViewOfPage(PageOfWindow(GetParent())); }

// Prefers the page view that is the parent now, and falls back on the one given to Create when the
// parent belongs to no page view.
CKxChildFrame* CTableBaseWnd::OwnerFrame() const {
    CViewCutPage* view = GetParentPageView();
    if (view == nullptr) view = ViewOfPage(PageOfWindow(m_pOwnerView));
    return view != nullptr ? view->GetParentChildFrame() : nullptr;
}

BOOL CTableBaseWnd::TestPageStyle() {
    CViewCutPage* view = GetParentPageView();
    return view != nullptr && view->TestViewFlags(viewflag::kHosted);
}

// Returns the former parent after a move. Null means nothing was moved: no view was given, or it
// was the parent already.
CWnd* CTableBaseWnd::SetParentView(CWnd* pageView) {
    CWnd* previous = GetParent();
    if (pageView == nullptr || pageView == previous) return nullptr;
    SetParent(pageView);
    return previous;
}

// Never returns an empty text: the report grid's title comes first, then the window text, then a
// single space.
CString CTableBaseWnd::GetTitleText() {
    if (const auto* grid = dynamic_cast<const CGridTableReport*>(m_pActiveGrid)) {
        if (const CString title = grid->GetTitle(); !title.IsEmpty()) return title;
    }
    CString text;
    GetWindowText(text);
    return text.IsEmpty() ? CString(" ") : text;
}

// Climbs from the page view to the nearest CKxChildFrame and makes the view active there. A null
// pageView stands for the container's own; with no such frame above it nothing happens.
void CTableBaseWnd::ActivatePageInFrame(CViewCutPage* pageView, int flag) {
    (void)flag;
    if (pageView == nullptr) pageView = GetParentPageView();
    if (pageView == nullptr) return;
    for (CWnd* window = pageView->GetParent(); window != nullptr; window = window->GetParent()) {
        if (auto* frame = dynamic_cast<CKxChildFrame*>(window)) {
            frame->SetActiveView(pageView);
            return;
        }
    }
}

// Opens a page in the tab that bears its name. It may reload the tabs, then settles the name,
// makes a grid if FindOrAddTabByName returns an item, and finally loads the page into the active
// grid.
BOOL CTableBaseWnd::SwitchToTab(const ViewParamBlock* params, int arg, BOOL reloadAllowed) {
    if (params == nullptr) return FALSE;
    const DWORD kind = params->secondWord & 0x0F00;
    // Only the top four bits of the market types are compared: 0x1100 against 0x2100 is another
    // class, 0x1100 against 0x1200 is the same.
    const bool otherClass = m_pActiveGrid != nullptr &&
                            ((params->stockCode.marketType ^ m_pActiveGrid->GetStockRecord().stockCode.marketType) & 0xF000) != 0;
    // The whole set of tabs is replaced only outside a hosted page, for another market class and
    // with the caller's leave. Pages of kind 0x200 and 0x300 keep the present tabs.
    if (!TestPageStyle() && otherClass && reloadAllowed && kind != 0x300 && kind != 0x200) {
        ViewParamBlock page = *params;
        LoadTabs(&page, 0, CString(), nullptr);
    }
    CString name;
    CString marketName;
    GetTabDisplayName(name, *params, marketName, 0);
    // A page without a name of its own takes the text of the selected tab, or the own-block name
    // when no tab is selected.
    if (name.IsEmpty()) {
        const CoolTabItem* selected = m_pTabStrip->GetItemRecord(m_pTabStrip->GetCurSel());
        name = selected != nullptr ? selected->text : CString(kOwnBlockName);
    }
    // Stays -1 unless FindOrAddTabByName sets it, which keeps the renaming below away from the
    // strip's records.
    int index = -1;
    if (ReportTabItem* item = FindOrAddTabByName(name, *params, &index)) {
        item->grid = CreateGrid(marketName, *params, item, kGridId, name);
        item->SetName(marketName);
        SetWindowText(marketName);
        OnTabActivated(*params, 1);
        SetParentView(GetParent());
    }
    if (index >= 0 && (params->pageWord & 0xFFFF) != pageword::kSecondQuoteTable) {
        m_pTabStrip->GetItemRecord(index)->text = name;
        m_pTabStrip->Invalidate();
    }
    // From here on a grid is needed. The tabs and names changed above stay changed even when this
    // returns FALSE.
    if (m_pActiveGrid == nullptr) return FALSE;
    LoadGridPage(*params, arg);
    if (UseHypertextQuote()) EnsureHypertextView(HypertextPageFile());
    SelectStartTab(*params);
    return TRUE;
}

// The strip sends the tab index in wParam and a pointer to its CoolTabNotify in lParam; this and
// the next handler only unpack them.
LRESULT CTableBaseWnd::OnTabChange(WPARAM wParam, LPARAM lParam) {
    return OnActiveTabChanged(static_cast<int>(wParam), reinterpret_cast<CoolTabNotify*>(lParam));
}

LRESULT CTableBaseWnd::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    return OnTabRButtonUp(static_cast<int>(wParam), reinterpret_cast<CoolTabNotify*>(lParam));
}

// Works on the strip's selected tab, not on the index passed in, so the selection must be set
// before the call. A null record counts as a plain click.
LRESULT CTableBaseWnd::OnActiveTabChanged(int index, CoolTabNotify* record) {
    (void)index;
    const int code = record != nullptr ? record->code : CoolTabNotify::kClick;
    if (code == CoolTabNotify::kDoubleClick || code == CoolTabNotify::kItemPress ||
        code == CoolTabNotify::kItemRightPress || code == CoolTabNotify::kHover) {
        return 0;
    }
    if (dynamic_cast<CKxChildFrame*>(GetActiveChildFrame()) == nullptr) return 0;
    if (m_pActiveGrid != nullptr) m_pActiveGrid->SetFocus();
    ReportTabItem* item = SelectedItem();
    if (item == nullptr) return 0;
    item->SetName(m_pTabStrip->GetItemRecord(m_pTabStrip->GetCurSel())->text);
    const DWORD kind = item->PageKind();
    // For these two kinds the page's text has to follow the tab's name, so it is refreshed before
    // the params go to the grid.
    if (kind == 0x200 || kind == 0x300) item->params.SetText(item->GetName());
    if (m_pActiveGrid == nullptr) {
        // The page is copied because SwitchToTab works on the tab items while it reads the block.
        // FALSE forbids it to reload the tabs.
        const ViewParamBlock page = item->params;
        SwitchToTab(&page, 0, FALSE);
        RecalcLayout();
        return 0;
    }
    m_pActiveGrid->SetStockRecord(item->params);
    ConvertSpecialMarketRecord(item->params);
    m_pActiveGrid->SetWindowText(item->GetName());
    // The grid's own scheme title wins; the columns stored with the tab are used only when the
    // grid gives none.
    CString scheme;
    m_pActiveGrid->GetReportTabTitles(scheme, "缺省");
    if (scheme.IsEmpty()) scheme = item->GetColumns();
    m_pActiveGrid->SetupGrid(GridSetupFor(item->params, scheme));
    LoadGridPage(item->params, 0);
    RefreshTable(-1, -1, TRUE, 0);
    return 0;
}

// Selects the tab first, because OnActiveTabChanged reads the selection. With index 2 and no
// record, the code is kNoTab, differs from 2, and the change is handled; a code equal to the index
// selects without handling.
LRESULT CTableBaseWnd::OnTabRButtonUp(int index, CoolTabNotify* record) {
    const int code = record != nullptr ? record->code : CoolTabNotify::kNoTab;
    if (index == CoolTabNotify::kNoTab && code == CoolTabNotify::kNoTab) return 0;
    m_pTabStrip->SetCurSel(index, TRUE);
    if (code != index) OnActiveTabChanged(index, record);
    return 0;
}


void CTableBaseWnd::RecalcLayout(const RECT& rect) {
    (void)rect;
    RecalcLayout();
}

// Any size other than 0 by 0 passes the test in OnSize; the real measures come from GetClientRect
// in Layout, so 1 by 1 will do.
void CTableBaseWnd::RecalcLayout() { OnSize(0, 1, 1); }

void CTableBaseWnd::OnSize(UINT nType, int cx, int cy) {
    if (m_hWnd == nullptr) return;
    CWnd::OnSize(nType, cx, cy);
    // A window of no size, as when minimized, keeps its last layout. Both measures must be zero: 0
    // by 300 is still laid out.
    if (std::abs(cx) + std::abs(cy) == 0) return;
    Layout(m_nHorzBarWidth, 0);
    if (CViewCutPage* view = GetParentPageView()) {
        if (CWnd* title = view->GetTitleBar(); title != nullptr && title->m_hWnd != nullptr) title->Invalidate();
    }
    Invalidate();
}

// Gives 0 when the tabs are switched off, or when the page is not hosted and the strip has nothing
// to show. The horizontal bar shares this height, and a drag takes its least width from it.
int CTableBaseWnd::TabRowHeight() {
    const bool hasItems = !m_tabItems.empty() || m_pTabStrip->GetItemCount() > 0 ||
                          !m_pTabStrip->LeftItems().empty() || !m_pTabStrip->RightItems().empty();
    if (!m_bShowTabs || !(TestPageStyle() || hasItems)) return 0;
    CRect ideal;
    m_pTabStrip->GetIdealRect(0, &ideal);
    return ideal.Height();
}

// The grid, bars, sash and strip for a horizontal bar of the width; a
// drag lifts the sash's top by the offset.
void CTableBaseWnd::Layout(int horzWidth, int sashTopOffset) {
    CRect client;
    GetClientRect(&client);
    // The grid keeps the left half and the nested view takes the rest: of 801 pixels the grid gets
    // 400, the view 401. Everything below works with the narrowed client.
    if (UseHypertextQuote()) {
        const int half = client.left + client.Width() / 2;
        if (m_pHypertextView != nullptr) m_pHypertextView->MoveWindow(half, client.top, client.right - half, client.Height());
        client.right = half;
    }
    const int rowHeight = TabRowHeight();
    const bool pageStyle = TestPageStyle();
    const bool horzVisible = IsVisibleWindow(m_horzBar);
    // A hosted page or a hidden bar gives width 0, and the strip then reaches further right.
    const int width = std::min(pageStyle || !horzVisible ? 0 : horzWidth, client.Width());
    if (CWnd* grid = GetActiveGrid()) {
        const int vertWidth = !pageStyle && IsVisibleWindow(m_vertBar) ? kVertBarWidth : 0;
        // With a client of 800 by 600, a row of 20, a bar width of 200 and both bars visible, the
        // grid is 784 by 580, the vertical bar spans x 784 to 800, the sash 595 to 600, the
        // horizontal bar 600 to 800, and the strip 0 to 595.
        const int gridWidth = client.Width() - vertWidth;
        const int gridHeight = client.Height() - rowHeight;
        grid->MoveWindow(client.left, client.top, gridWidth, gridHeight);
        m_horzBar.MoveWindow(client.right - width, client.bottom - rowHeight, width, rowHeight);
        if (horzVisible) {
            m_sashRect.SetRect(client.right - width - kSashWidth, client.bottom - rowHeight - 1 - sashTopOffset,
                               client.right - width, client.bottom);
        }
        m_vertBar.MoveWindow(client.left + gridWidth, client.top, vertWidth, gridHeight);
    }
    const int stripRight = client.right - width - (horzVisible ? kSashWidth : 0);
    m_pTabStrip->MoveWindow(client.left, client.bottom - rowHeight, stripRight - client.left, rowHeight);
}

// Without a grid a click anywhere opens the tab definitions, which is what the painted prompt
// invites to.
void CTableBaseWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (GetActiveGrid() == nullptr) {
        EditTabDefinitions();
        return;
    }
    if (m_sashRect.PtInRect(point)) {
        m_bDragging = 1;
        m_lastMouse = point;
        // With the capture the moves keep coming when the mouse leaves the window; OnLButtonUp
        // gives it back.
        SetCapture();
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

// The dialog edits a copy of the saved definitions. They reach ReloadTabs only after OK and with a
// page view as parent; otherwise the edits are dropped and the window is just laid out.
void CTableBaseWnd::EditTabDefinitions() {
    CQorTabManageSet dialog;
    dialog.m_nMode = CQorTabManageSet::kContainerMode;
    dialog.m_definitionLines = m_savedDefinitions;
    if (dialog.DoModal() == IDOK && GetParentPageView() != nullptr) {
        ReloadTabs(2, CString(), &dialog.m_definitionLines, -1);
        return;
    }
    RecalcLayout();
}

void CTableBaseWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // The capture is released only if a sash drag took it, so another holder's capture is left
    // alone.
    if (m_bDragging) {
        m_bDragging = 0;
        ReleaseCapture();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CTableBaseWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The bar hangs at the right edge, so moving left widens it: from x 600 to 580 adds 20.
    m_nHorzBarWidth += m_lastMouse.x - point.x;
    m_nHorzBarWidth = std::max(m_nHorzBarWidth, 2 * TabRowHeight());
    // This limit comes second and therefore wins in a narrow client: with a row of 20 and a client
    // of 80, the width is first raised to 40 and then cut to 30.
    m_nHorzBarWidth = std::min(m_nHorzBarWidth, client.Width() - kNarrowestClientRest);
    // Each move adds only the step since the last one; without this the whole distance would be
    // added again every time.
    m_lastMouse = point;
    Layout(m_nHorzBarWidth, 2);
    UpdateWindow();
    Invalidate();
}

// The cursor position comes in screen coordinates and the sash lies in client ones, hence the
// conversion. TRUE tells Windows that the cursor is set and stops further handling.
BOOL CTableBaseWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (!m_sashRect.IsRectEmpty() && m_sashRect.PtInRect(point)) {
        ::SetCursor(::LoadCursor(HINSTANCE(), IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTableBaseWnd::OnPaint() {
    CPaintDC dc(this);
    DrawSash(&dc);
    // The prompt fills the whole client, so it is drawn only when no grid covers it.
    if (GetActiveGrid() != nullptr) return;
    CRect client;
    GetClientRect(&client);
    DrawClickPrompt(&dc, client);
}

void CTableBaseWnd::DrawSash(CDC* dc) const {
    if (m_sashRect.IsRectEmpty()) return;
    CRect frame = m_sashRect;
    dc->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&frame, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    // The second frame lies one pixel inside the first, giving the sash its raised edge. A copy is
    // shrunk, so the rectangle used for hit tests stays whole.
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(&frame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

void CTableBaseWnd::DrawClickPrompt(CDC* dc, const CRect& client) const {
    if (const ColorItem* background = GetPublicData()->GetColorItem(kTableBackgroundColor)) {
        dc->FillSolidRect(&client, background->GetColor());
    }
    CFont* font = GetPublicData()->FontMember(kTableFontMember).GetFont();
    CFont* previous = font != nullptr ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 0, 0));
    CRect line(client.left, client.top + kPromptTop, client.right, client.bottom);
    dc->DrawText(CString(kClickPrompt), &line, DT_CENTER | DT_TOP | DT_SINGLELINE);
    // The old font goes back into the DC, since the shared one belongs to the public data and must
    // not stay selected.
    if (previous != nullptr) dc->SelectObject(previous);
}
