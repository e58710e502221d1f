/*
 * Runs one unit of a split page: a pane that hosts tabs and stands in for the active one. Stocks,
 * answers, data requests and split commands go to the active tab, with a fallback when the unit is
 * empty. Menu commands enter at OnUnitCommand, which sets locks, runs the link dialog or passes
 * the id on to InsertContent, where a tab is added, given its page record, opened and told to ask
 * for data, in that order. The view flags are the shared state: they decide the caption line, the
 * bar's place and the pane locks.
 */
#include "views/CKxSplitViewBase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/core/PageInfo.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/NamedDialogApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageBusyScope.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/ContentMenuApi.h"
#include "views/CoolTabNotify.h"

IMPLEMENT_DYNCREATE(CKxSplitViewBase, CKxTabManagerView)
REGISTER_CLASS_ROLE(CKxSplitViewBase, ClassRole::kSplitView);
REGISTER_PAGE_KIND(CKxSplitViewBase, .frameType = kPageTypeSplit, .menuBar = 26043, .popupMenu = 26043, .templates = {kPageTypeSplit},
                   .namedInPageFiles = true);

BEGIN_MESSAGE_MAP(CKxSplitViewBase, CKxTabManagerView)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreateUnit)
END_MESSAGE_MAP()

namespace {

// The number the next unit takes; it only grows.
short g_nextSplitUnitId = 1;

// The chart settings' colours and fonts of the caption line and the
// empty prompt.
constexpr int kUnitCaptionBackColour = 92;
constexpr int kUnitCaptionTextColour = 93;
constexpr int kUnitCaptionFont = 2013;
constexpr int kUnitPromptColour = 5;
constexpr int kUnitPromptFont = 2003;
// The dialog that picks the pages a unit is linked to.
constexpr int kLinkDialogTemplate = 30850;
// The caption line's bottom in logical units.
constexpr int kUnitCaptionBottom = 21;

// An unknown id gives 0, which is black.
COLORREF SplitUnitColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->colour : 0;
}

// Null for an unknown id; the drawing code then keeps the font already in the device context.
CFont* SplitUnitFont(int id) {
    const FontItem* item = GetPublicData()->GetFontItem(id);
    return item ? item->GetFont() : nullptr;
}

bool TitleBarsFloat() { return (GetPublicData()->ChartFlags()[0] & chartflag::kTitleBarsFloat) != 0; }

}  // namespace

// Leaves the bar-at-top flag as the one flag set: the first call clears the others, the second
// sets it. Neither repaints. The number taken from the counter holds until OnCreateUnit replaces
// it.
CKxSplitViewBase::CKxSplitViewBase() : m_nUnitId(g_nextSplitUnitId++) {
    ClearViewFlags(~viewflag::kBarTop, FALSE);
    SetViewFlags(viewflag::kBarTop, FALSE);
}

CKxSplitViewBase::~CKxSplitViewBase() = default;

int CKxSplitViewBase::OnCreateUnit(LPCREATESTRUCT lpCreateStruct) {
    if (OnCreateManager(lpCreateStruct) == -1) return -1;
    m_nUnitId = NextUnitId();
    return 0;
}

// Gives a number above those of the page's other live units and above this unit's own, which is
// where the search starts. With 5 here and 2 and 7 elsewhere the result is 8; with no other unit
// it is 6.
short CKxSplitViewBase::NextUnitId() {
    short highest = m_nUnitId;
    if (const std::vector<HWND>* units = GetFrameViewArray()) {
        for (HWND handle : *units) {
            // The permanent map yields objects that already exist and makes no temporary ones, so
            // a handle without its own object gives null and is skipped.
            auto* unit = dynamic_cast<CKxSplitViewBase*>(CWnd::FromHandlePermanent(handle));
            if (unit == nullptr || unit == this || !::IsWindow(handle)) continue;
            highest = std::max(highest, unit->GetUnitId());
        }
    }
    return static_cast<short>(highest + 1);
}

CKxView* CKxSplitViewBase::ActiveTabObject() { return dynamic_cast<CKxView*>(GetActiveTabView()); }

void CKxSplitViewBase::OnDraw(CDC* pDC) {
    if (GetActiveTabView() == nullptr) {
        CViewCutPage::OnDraw(pDC);
        return;
    }
    // The tab's own window paints the content, so the unit has nothing to draw but the caption
    // line, and that while its flag is set.
    if (TestViewFlags(viewflag::kTitleLine)) DrawCaption(pDC);
}

void CKxSplitViewBase::DrawCaption(CDC* dc) {
    CRect rect;
    GetViewRect(&rect);
    // The height is fixed at 21 logical units whatever the view's size.
    rect.bottom = kUnitCaptionBottom;
    const bool tip = TestViewFlags(viewflag::kTipCaption);
    dc->FillSolidRect(&rect, tip ? GetSysColor(COLOR_INFOBK) : SplitUnitColour(kUnitCaptionBackColour));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(tip ? GetSysColor(COLOR_INFOTEXT) : SplitUnitColour(kUnitCaptionTextColour));
    CFont* font = SplitUnitFont(kUnitCaptionFont);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->DrawText(GetTitleText(), &rect, DT_SINGLELINE | DT_VCENTER);
    // The font belongs to the settings and must not stay selected in the device context. When none
    // was found, nothing was selected and there is nothing to put back.
    if (old) dc->SelectObject(old);
}

void CKxSplitViewBase::DrawBackground(CDC* dc) {
    CRect rect;
    GetViewRect(&rect);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SplitUnitColour(kUnitPromptColour));
    CFont* font = SplitUnitFont(kUnitPromptFont);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->DrawText("请用鼠标右键选择分析单元！", &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc->SelectObject(old);
}

CString CKxSplitViewBase::GetTitleText() {
    CKxView* active = ActiveTabObject();
    if (active == nullptr) return CString();
    // While the caption line is on, the title is the unit's number, so DrawCaption shows numbers
    // and not the tab's title.
    if (!TestViewFlags(viewflag::kTitleLine)) return active->GetTitleText();
    CString text;
    text.Format("分析单元：%i", static_cast<int>(m_nUnitId));
    return text;
}

LRESULT CKxSplitViewBase::OnCommData(WPARAM wParam, LPARAM lParam) {
    // The base view gets 0 in place of the caller's wParam, and its result is dropped; the page's
    // result is the one returned.
    CKxBaseView::OnCommData(0, lParam);
    // As the page's first view the unit hands the answer on to its shown
    // tab and the page's other views, or a table in a unit never fills.
    return CViewCutPage::OnCommData(wParam, lParam);
}

// Takes the bar's height off the side it stands on; a floating bar takes no room. With a bar 24
// high, a rectangle from 0 to 300 becomes 24 to 300 for a bar at the top and 0 to 276 for one at
// the bottom.
void CKxSplitViewBase::ExcludeBars(RECT* rect) {
    CWnd* bar = GetViewBar();
    if (bar == nullptr || TitleBarsFloat()) return;
    CRect barRect;
    bar->GetWindowRect(&barRect);
    if (TestViewFlags(viewflag::kBarTop)) {
        rect->top += barRect.Height();
    } else {
        rect->bottom -= barRect.Height();
    }
}

// Places the bar inside the unit and reports through top where the content starts. That value is
// written for a bar at the top and left untouched in the other cases, so the caller has to set it
// beforehand.
void CKxSplitViewBase::PlaceBars(int* top, const RECT& client) {
    CWnd* bar = GetViewBar();
    if (bar == nullptr || !::IsWindow(bar->m_hWnd)) return;
    // A hidden bar is hidden; a floating one is not placed in the unit.
    if (TitleBarsFloat() || !TestViewFlags(viewflag::kBarShown)) {
        if (!TestViewFlags(viewflag::kBarShown) && bar->IsWindowVisible()) bar->ShowWindow(SW_HIDE);
        return;
    }
    CRect barRect;
    bar->GetWindowRect(&barRect);
    const int height = barRect.Height();
    const int width = client.right - client.left;
    if (TestViewFlags(viewflag::kBarTop)) {
        bar->MoveWindow(0, 0, width, height);
        *top = height;
        bar->Invalidate(TRUE);
    } else {
        // The bar starts where the client rectangle ends, so that rectangle must already leave
        // room for it, as ExcludeBars does: with 276 as the bottom, a bar 24 high covers 276 to
        // 300.
        bar->MoveWindow(0, client.bottom, width, height);
    }
    // Shown after the move, so it does not appear at its old place first.
    if (!bar->IsWindowVisible()) bar->ShowWindow(SW_SHOW);
}

// A null object stands for the caption: the whole unit is then repainted, or 0 is returned when no
// caption line is on.
int CKxSplitViewBase::RepaintObject(CKxBase* object) {
    if (!::IsWindow(m_hWnd)) return 0;
    if (object) return CKxBaseView::RepaintObject(object);
    if (!TestViewFlags(viewflag::kTitleLine)) return 0;
    Invalidate(TRUE);
    return 1;
}

int CKxSplitViewBase::RepaintCaption(CKxBase* object) {
    (void)object;
    if (TestViewFlags(viewflag::kTitleLine)) {
        Invalidate(FALSE);
        return 1;
    }
    if (GetActiveChildFrame() == nullptr) return 0;
    // With no caption line but an active page frame, the bar flags are dropped without a repaint.
    // The next PlaceBars then finds the bar not shown and hides it.
    ClearViewFlags(viewflag::kBarTop | viewflag::kBarShown, FALSE);
    return 1;
}

std::string CKxSplitViewBase::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    if (CKxView* active = ActiveTabObject()) return active->BuildRegionRequests(requestIndex, stocks);
    return std::string();
}

void CKxSplitViewBase::SerializeCurrentRegion(CArchive& ar) {
    // The tab's part comes first in the archive and the unit's own part after it. Storing and
    // loading depend on that order.
    if (CKxView* active = ActiveTabObject()) active->SerializeCurrentRegion(ar);
    CKxTabManagerView::SerializeCurrentRegion(ar);
}

// An empty rectangle asks for the unit's whole content area, which is how RunLinkSettings calls
// it. The tab is fitted to that area first; the base layout then gets the caller's rectangle
// unchanged.
void CKxSplitViewBase::LayoutRegions(const RECT& rect, int code) {
    CRect area(rect);
    if (area.IsRectEmpty()) GetContentRect(&area);
    if (CView* active = GetActiveTabView(); active && ::IsWindow(active->m_hWnd)) {
        CRect current;
        active->GetWindowRect(&current);
        // The window rectangle is in screen coordinates and has to be converted before it can be
        // compared with the area.
        ScreenToClient(&current);
        if (current != area) {
            active->MoveWindow(&area);
            // The page inside is laid out here when its window has moved; one already in place is
            // left alone.
            if (auto* page = dynamic_cast<CViewCutPage*>(active)) page->LayoutRegions(CRect(), -1);
        }
    }
    // The page view's layout places the bar and the tab strip.
    CViewCutPage::LayoutRegions(rect, code);
}

LRESULT CKxSplitViewBase::OnTabChange(WPARAM wParam, LPARAM lParam) {
    CKxTabManagerView::OnTabChange(wParam, lParam);
    return 0;
}

// Without an active page the result is -1, as in DeliverAnswer, while ShowStock gives 0.
int CKxSplitViewBase::OnCompileUpdate(WPARAM code, LPARAM data) {
    CViewCutPage* active = GetActivePageView();
    return active ? active->OnCompileUpdate(code, data) : -1;
}

int CKxSplitViewBase::ShowStock(CStockInfo* stock, DWORD flags) {
    CViewCutPage* active = GetActivePageView();
    return active ? active->ShowStock(stock, flags) : 0;
}

LRESULT CKxSplitViewBase::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    CViewCutPage* active = GetActivePageView();
    return active ? active->DeliverAnswer(wParam, event) : -1;
}

// With keepPage the new view is returned as it is. Otherwise the tab strip is brought up to date
// and the active page is returned, which need not be the view just made.
CViewCutPage* CKxSplitViewBase::CreateNestedView(CArchive& ar, BOOL keepPage) {
    CViewCutPage* view = CViewCutPage::CreateNestedView(ar, keepPage);
    if (view) view->SetRightPanelFlag(0);
    if (keepPage) return view;
    UpdateTabStrip(kShowStrip);
    return GetActivePageView();
}

// The active tab is split inside itself; an empty unit splits as a page of its own. Splitting by
// rows and closing a pane follow the same rule.
int CKxSplitViewBase::SplitByCommand(int value) {
    CViewCutPage* active = GetActivePageView();
    return active ? active->SplitByCommand(value) : CViewCutPage::SplitByCommand(value);
}

int CKxSplitViewBase::SplitRowsByCommand(int value) {
    CViewCutPage* active = GetActivePageView();
    return active ? active->SplitRowsByCommand(value) : CViewCutPage::SplitRowsByCommand(value);
}

void CKxSplitViewBase::ClosePaneByCommand() {
    if (CViewCutPage* active = GetActivePageView()) {
        active->ClosePaneByCommand();
    } else {
        CViewCutPage::ClosePaneByCommand();
    }
}

// True when the unit has no hosted table, no linked view and no region of its own. OnUnitCommand
// refuses its commands in any other state.
BOOL CKxSplitViewBase::IsPureContainer() {
    return GetHostedTable() == nullptr && !HasLinkedView() && GetCurrentRegion() == nullptr;
}

ST_SplitterWnd* CKxSplitViewBase::ParentSplitter() { return dynamic_cast<ST_SplitterWnd*>(GetParent()); }

// Passes the lock for one direction to the enclosing splitter; a flag of 0 stands for no lock. A
// unit outside a splitter is left as it is. The size variable is there for the call and is not
// read afterwards.
void CKxSplitViewBase::LockPaneSize(DWORD flag, BOOL width) {
    ST_SplitterWnd* splitter = ParentSplitter();
    if (splitter == nullptr) return;
    int size = 0;
    splitter->FixPaneSize(this, &size, flag, width);
}

// Returns the state after the change, TRUE when the flag is now set.
BOOL CKxSplitViewBase::ToggleViewFlag(DWORD flag, BOOL repaint) {
    if (TestViewFlags(flag)) {
        ClearViewFlags(flag, repaint);
        return FALSE;
    }
    SetViewFlags(flag, repaint);
    return TRUE;
}

void CKxSplitViewBase::CloseTab() {
    CloseCurrentTab();
    RepaintObject(nullptr);
}

// Returns 1 for a command carried out and 0 for one left to others, either because the unit is no
// pure container or because the id names no content item.
int CKxSplitViewBase::OnUnitCommand(const UnitCommand& command) {
    if (!IsPureContainer()) return 0;
    switch (command.id) {
    case kCloseUnitCommand:
        LockPaneSize(0, TRUE);
        LockPaneSize(0, FALSE);
        CloseTab();
        return 1;
    case kLinkSettingsCommand:
        RunLinkSettings();
        return 1;
    case kLockUnitCommand:
        ToggleViewFlag(viewflag::kLocked, TRUE);
        return 1;
    case kLockWidthCommand:
    case kLockHeightCommand: {
        const BOOL width = command.id == kLockWidthCommand;
        const DWORD flag = width ? viewflag::kWidthLocked : viewflag::kHeightLocked;
        // The flag is toggled first and its new state chooses the argument: the first width
        // command passes kWidthLocked, the next one passes 0.
        LockPaneSize(ToggleViewFlag(flag, FALSE) ? flag : 0, width);
        return 1;
    }
    case kCodeLinkCommand:
        ToggleViewFlag(kViewFlagCodeLink, FALSE);
        return 1;
    default:
        return InsertContentItem(command.id);
    }
}

std::vector<CKxSplitViewBase*> CKxSplitViewBase::PageUnits() {
    std::vector<CKxSplitViewBase*> units;
    if (const std::vector<HWND>* handles = GetFrameViewArray()) {
        for (HWND handle : *handles) {
            auto* unit = ::IsWindow(handle) ? dynamic_cast<CKxSplitViewBase*>(CWnd::FromHandlePermanent(handle)) : nullptr;
            if (unit != nullptr) units.push_back(unit);
        }
    }
    return units;
}

void CKxSplitViewBase::RunLinkSettings() {
    // Every unit shows its number while the user picks, this one in tip
    // colours.
    const std::vector<CKxSplitViewBase*> units = PageUnits();
    // Set before the loop, so the repaint it asks for already finds the tip colours on this unit.
    SetViewFlags(viewflag::kTipCaption, FALSE);
    for (CKxSplitViewBase* unit : units) {
        unit->SetViewFlags(viewflag::kTitleLine | viewflag::kLinking, TRUE);
        // Laid out again because the caption line takes room from the content while it is on.
        unit->LayoutRegions(CRect(), -1);
    }
    RunNamedDialog(ClassRole::kFieldChooser, this, kLinkDialogTemplate);
    ClearViewFlags(viewflag::kTipCaption, FALSE);
    for (CKxSplitViewBase* unit : units) {
        if (!::IsWindow(unit->m_hWnd)) continue;
        // The caption goes without a repaint, the layout gives its room back to the content, and
        // the last call repaints, so the old caption is not drawn again in between.
        unit->ClearViewFlags(viewflag::kTitleLine, FALSE);
        unit->LayoutRegions(CRect(), -1);
        unit->ClearViewFlags(viewflag::kLinking, TRUE);
    }
}

int CKxSplitViewBase::InsertContentItem(UINT id) {
    const ContentItem* item = FindContentItem(id);
    if (item == nullptr) return 0;
    // The page record is passed by pointer and belongs to the menu's item; InsertContent works on
    // a copy.
    InsertContent({item->viewClass, ContentTitle(*item), static_cast<int>(id), &item->page});
    if (PageFrame* frame = GetActiveChildFrame()) frame->OnAfterLoad();
    // Means that the id is known, even when no tab could be made for it.
    return 1;
}

// Takes screen coordinates, which is why ShowPageContextMenu converts its point first. Returns 0
// when there is no menu to show.
int CKxSplitViewBase::TrackPageMenu(UINT command, int x, int y) {
    (void)command;
    CMenu* unitMenu = GetContentMenu() ? GetUnitMenu() : nullptr;
    // The entries sit in the first submenu, the popup that can be tracked.
    CMenu* items = unitMenu ? unitMenu->GetSubMenu(0) : nullptr;
    if (items == nullptr) return 0;
    return TrackContextMenu(this, CPoint(x, y), items, dynamic_cast<CWnd*>(GetActiveChildFrame()));
}

int CKxSplitViewBase::ShowPageContextMenu(UINT nFlags, CPoint point, int trading) {
    (void)nFlags, (void)trading;
    ClientToScreen(&point);
    return TrackPageMenu(0, point.x, point.y);
}

LRESULT CKxSplitViewBase::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    // The base class has the first say. If it declines, the click is handed to it again as one on
    // no tab, so a click on a tab can get the same answer as one on the empty strip. The notice
    // lives on the stack and is valid for that call alone.
    if (CKxTabManagerView::OnTabRightButtonUp(wParam, lParam)) return 1;
    CoolTabNotify notify;
    notify.code = CoolTabNotify::kNoTab;
    notify.strip = GetTabStripWnd();
    return CKxTabManagerView::OnTabRightButtonUp(static_cast<WPARAM>(CoolTabNotify::kNoTab),
                                                 reinterpret_cast<LPARAM>(&notify));
}

// Clears the locks of the splitter inside this unit and goes on into both panes. A unit without a
// live splitter ends the descent.
void CKxSplitViewBase::ClearPaneLocks() {
    auto* splitter = HasLiveSplitter() ? dynamic_cast<ST_SplitterWnd*>(GetPaneGrid()) : nullptr;
    if (splitter == nullptr) return;
    splitter->ClearLocks();
    for (CViewCutPage* pane : {GetPane1(), GetPane2()}) {
        if (pane) pane->ClearPaneLocks();
    }
}

CViewCutPage* CKxSplitViewBase::InsertContent(const UnitContent& content) {
    // GetKeyState is negative while the key is down. Without Ctrl the new content takes the place
    // of the current tab; with Ctrl held it becomes a further tab.
    if (!GetTabWindows().empty() && GetKeyState(VK_CONTROL) >= 0) CloseTab();
    if (content.viewClass == nullptr) return nullptr;
    CViewCutPage* view = AddTab(content.viewClass, content.title, TRUE, -1);
    if (view != nullptr && content.page != nullptr) {
        view->SetRightPanelFlag(0);
        view->SetContentId(content.contentId);
        // A copy, because the stock may be replaced below and the caller's record has to keep its
        // own.
        PageInfo page = *content.page;
        view->SetViewFlags(viewflag::kNested, TRUE);
        // The page type is the low 16 bits of the word: 0x00010402 gives 0x0402. Types in the
        // own-stock list keep the stock their record names.
        const int pageType = static_cast<int>(page.pageWord & 0xFFFF);
        if (std::find(std::begin(kOwnStockPageTypes), std::end(kOwnStockPageTypes), pageType) ==
            std::end(kOwnStockPageTypes)) {
            // Before any stock is chosen, or while the current one is a
            // placeholder no market knows, the item's own stock is shown.
            const CStockInfo* stock = GetCurrentStock();
            if (stock && FindStockByCode(&stock->code, FALSE) != nullptr) page.stockCode = stock->code;
            // An item whose stock no market knows (the menu's "000001" on a
            // market without it) would open no chart at all: it shows what
            // a chart page without a stock shows.
            if (FindStockByCode(&page.stockCode, FALSE) == nullptr) {
                if (const CStockInfo* fallback = StockForPageWithoutOne()) page.stockCode = fallback->code;
            }
        }
        // The record is stored in the view before it is opened, with the stock already settled.
        view->SetPageInfo(page);
        // Opened and laid out: the tab is shown already, so no size
        // change lays out the regions the page makes.
        view->ShowRecord(page, FALSE);
        // Shown, it asks for its stock's data as a tab chosen does: a
        // panel asks for nothing while it opens.
        ShowActivePage(*view);
    }
    UpdateTabStrip(kShowStrip);
    return view;
}

// A unit that has been split again does not count as locked, whatever its own flag says; the
// height test follows the same rule.
BOOL CKxSplitViewBase::IsWidthLocked() { return !HasLiveSplitter() && TestViewFlags(viewflag::kWidthLocked); }

BOOL CKxSplitViewBase::IsHeightLocked() { return !HasLiveSplitter() && TestViewFlags(viewflag::kHeightLocked); }

// Goes by the flags alone, without asking whether the unit has a splitter inside.
BOOL CKxSplitViewBase::IsSizeLocked() { return TestViewFlags(viewflag::kWidthLocked | viewflag::kHeightLocked); }

// Climbs from the unit to its splitter, to the unit around that, and so on. A hidden pane at any
// level means zoomed, whichever of the two it is. The climb ends with FALSE at a unit outside a
// splitter or a splitter outside a unit.
BOOL CKxSplitViewBase::IsZoomed() const {
    for (const CKxSplitViewBase* inner = this; inner != nullptr;) {
        const auto* splitter = dynamic_cast<const ST_SplitterWnd*>(inner->GetParent());
        if (splitter == nullptr) return FALSE;
        if (splitter->IsHidden(0) || splitter->IsHidden(1)) return TRUE;
        inner = dynamic_cast<const CKxSplitViewBase*>(splitter->GetParent());
    }
    return FALSE;
}

// The frame does the zooming; the unit just sends it the command. The result is 0 for a unit that
// is not in a splitter, otherwise 1, even when no such frame is found.
int CKxSplitViewBase::ZoomUnit() {
    if (ParentSplitter() == nullptr) return 0;
    auto* frame = dynamic_cast<CKxChildFrame*>(GetParentFrame());
    // SendMessage returns when the frame is done, so the busy scope covers the whole change of
    // layout.
    PageBusyScope busy;
    if (frame) frame->SendMessage(WM_COMMAND, kZoomUnitCommand, 0);
    return 1;
}
