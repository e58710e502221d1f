// A page view split into two panes and back: the units of the split page
// inserted, deleted and zoomed, panes collapsed and expanded, and the
// frame's list of views kept in step with the tree of panes.
#include <algorithm>

#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CDocument.h"
#include "platform/base/CRect.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"

namespace {

// The width of the side pane of a side split.
constexpr int kSidePaneWidth = 180;
// The low bytes of the page types whose leaf becomes the active view
// (stock trend, stock K-line, quote report).
constexpr BYTE kActivePageTypes[] = {0x60, 0x69, 0x82};

// The low byte of the page word alone decides, so the higher bytes are ignored: 0x0169 and 0x0069
// both match 0x69.
bool TakesActiveView(CViewCutPage& view) {
    const BYTE type = static_cast<BYTE>(view.GetPageInfo()->pageWord & 0xFF);
    return std::find(std::begin(kActivePageTypes), std::end(kActivePageTypes), type) != std::end(kActivePageTypes);
}

// A null view, or one outside a frame, is passed over, so callers hand in their lookup results
// unchecked.
void MakeActiveInItsFrame(CViewCutPage* view) {
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->SetActiveView(view, TRUE);
}

// The splitter's proportional layout keeps the share the first line is
// given of the whole.
void KeepFirstLineShare(ST_SplitterWnd& splitter, int first, int whole) {
    // The test on whole avoids a division by zero while the window has no size yet; the lines then
    // share evenly. A first line of 820 in a whole of 1000 gives 0.82.
    splitter.SetSplitRatio(whole > 0 ? static_cast<float>(first) / static_cast<float>(whole) : 0.5f);
}

// The unit split in two; unless the caller is the unit itself, the unit's
// tabs move into the second pane for a non-zero value, else the first.
int SplitUnit(CKxSplitViewBase& unit, const CViewCutPage* caller, int mode, int value) {
    // The split comes first because it creates the panes the tabs move to. The result returned is
    // that of the split, whether or not tabs were moved.
    const int split = unit.SplitView(mode);
    if (&unit == caller) return split;
    // For an insert on the left or above the value is 1: the old tabs go to the second pane and
    // the first one stays free for the new unit. With 0 it is the other way round.
    auto* target = dynamic_cast<CKxSplitViewBase*>(value != 0 ? unit.GetPane2() : unit.GetPane1());
    if (target != nullptr && target != &unit) unit.MoveTabsTo(target);
    return split;
}

}  // namespace

// The result points into the frame's own list, so changes made through it reach the frame at once.
// Without a frame it is null, which callers have to check.
std::vector<HWND>* CViewCutPage::FrameViewList() {
    CKxChildFrame* frame = GetParentChildFrame();
    return frame ? &frame->PageViews() : nullptr;
}

// Inserts and splits return what the split reports. Delete and expand return 1 even when they
// found nothing to do, and an unknown id returns 0.
int CViewCutPage::RunUnitCommand(UINT id) {
    switch (id) {
    case syscmd::kInsertUnitLeft: return SplitByCommand(1);
    case syscmd::kInsertUnitRight: return SplitByCommand(0);
    case syscmd::kInsertUnitAbove: return SplitRowsByCommand(1);
    case syscmd::kInsertUnitBelow: return SplitRowsByCommand(0);
    case syscmd::kZoomUnit: return SplitByCommand(syscmd::kZoomUnit);
    case syscmd::kDeleteUnit: ClosePaneByCommand(); return 1;
    case syscmd::kExpandPanes: ExpandParentPanes(); return 1;
    case syscmd::kSplitColumns: return SplitView(kSplitColumns);
    case syscmd::kSplitRows: return SplitView(kSplitRows);
    default: return 0;
    }
}

// Splits an empty view into two equal panes that are split views themselves, so that either can be
// split again. Returns 1 on success and 0 when refused or when no splitter could be made.
int CViewCutPage::SplitView(int mode) {
    if (HasLiveSplitter() || !IsEmptyView() || mode == 0) return 0;
    ClearViewFlags(viewflag::kBarShown, TRUE);
    // The layout kind is set before the splitter is made, so the old kind is kept here to be put
    // back if that fails.
    const int previous = GetLayoutKind();
    SetLayoutKind(mode);
    ST_SplitterWnd* splitter = MakeTwoPaneSplitter(mode);
    if (splitter == nullptr) {
        SetLayoutKind(previous);
        AdoptSplitter(nullptr);
        return 0;
    }
    m_pPane1 = MakePaneView(*splitter, 0, RUNTIME_CLASS(CKxSplitViewBase), true);
    m_pPane2 = MakePaneView(*splitter, 1, RUNTIME_CLASS(CKxSplitViewBase), true);
    // Both panes exist and are stored in the members before either gets its initial update.
    for (CViewCutPage* pane : {m_pPane1, m_pPane2}) {
        if (pane) pane->OnInitialUpdate();
    }
    CRect rect;
    GetContentRect(&rect);
    // The split direction gets two lines and the other direction one that spans the whole. A 600
    // by 400 area split in rows gives two rows of 200 and one column of 600.
    const int rows = mode == kSplitRows ? 2 : 1;
    const int cols = mode == kSplitRows ? 1 : 2;
    for (int row = 0; row < rows; ++row) splitter->SetRowInfo(row, rect.Height() / rows, 0);
    for (int col = 0; col < cols; ++col) splitter->SetColumnInfo(col, rect.Width() / cols, 0);
    const int whole = mode == kSplitRows ? rect.Height() : rect.Width();
    // The half is an integer, so an odd size leaves the first line a pixel short: 401 gives 200, a
    // share just under one half. The share is set before the layout is calculated.
    KeepFirstLineShare(*splitter, whole / 2, whole);
    splitter->RecalcLayout();
    splitter->MoveWindow(&rect, TRUE);
    // The regions are laid out after the splitter has been moved into place, when the panes have
    // their sizes.
    for (CViewCutPage* pane : {m_pPane1, m_pPane2}) {
        if (pane) pane->LayoutRegions(CRect(), -1);
    }
    RebuildViewArray(FrameViewList());
    return 1;
}

// Unlike SplitView this does not ask for an empty view: the shown page moves into the first pane,
// and the second pane opens the right panel for the same record.
int CViewCutPage::CreateSideSplit(int mode) {
    if (HasLiveSplitter()) return 0;
    if (CZelCoolTab* strip = GetPageTabStrip()) strip->ShowWindow(SW_HIDE);
    SetLayoutKind(mode);
    ST_SplitterWnd* splitter = MakeTwoPaneSplitter(mode);
    if (splitter == nullptr) {
        AdoptSplitter(nullptr);
        return 0;
    }
    // The record is copied, not referenced, as both panes are filled from it. The qualified call
    // reads the base class's record and bypasses an override.
    const PageInfo record = *CKxBaseView::GetPageInfo();
    m_pPane1 = MakePaneView(*splitter, 0, RUNTIME_CLASS(CViewCutPage), false);
    if (m_pPane1) m_pPane1->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    m_pPane2 = MakePaneView(*splitter, 1, RUNTIME_CLASS(CViewCutPage), false);
    if (m_pPane2) {
        m_pPane2->SetPageInfo(record);
        m_pPane2->OnInitialUpdate();
        m_pPane2->OpenRegion(RegionKind::kRightPanel, 0, nullptr);
    }
    // The view's whole area in its own pixels.
    CRect rect;
    GetParent()->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Both rows are given the full height, and for a height above zero the first line's share
    // comes out as 1.
    if (mode == kSplitRows) {
        for (int row = 0; row < 2; ++row) splitter->SetRowInfo(row, rect.Height(), 0);
        KeepFirstLineShare(*splitter, rect.Height(), rect.Height());
    } else {
        // The side pane keeps its 180 pixels and the main pane gets the rest: 1000 gives 820 and
        // 180. A view narrower than 180 would give a negative width, hence the floor at 0.
        const int main = std::max(rect.Width() - kSidePaneWidth, 0);
        splitter->SetColumnInfo(0, main, 0);
        splitter->SetColumnInfo(1, kSidePaneWidth, 0);
        KeepFirstLineShare(*splitter, main, rect.Width());
    }
    splitter->RecalcLayout();
    splitter->MoveWindow(&rect, TRUE);
    if (m_pPane1) m_pPane1->Refresh();
    return 1;
}

// The value has two meanings: the zoom command's id asks for a zoom, anything else picks the pane
// that takes the unit's tabs, as in SplitUnit.
int CViewCutPage::SplitByCommand(int value) {
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    if (unit == nullptr) return 0;
    if (value != syscmd::kZoomUnit) return SplitUnit(*unit, this, kSplitColumns, value);
    // The unit is zoomed, or restored, in every splitter it lies in.
    int toggled = 0;
    // Each round climbs from a unit to its splitter and on to the split view that owns the
    // splitter. A unit nested two splitters deep gets two calls; the climb ends where a parent is
    // of another type.
    for (CKxSplitViewBase* inner = unit; inner != nullptr;) {
        auto* splitter = dynamic_cast<ST_SplitterWnd*>(inner->GetParent());
        if (splitter == nullptr) break;
        splitter->MaximizePane(inner);
        toggled = 1;
        inner = dynamic_cast<CKxSplitViewBase*>(splitter->GetParent());
    }
    return toggled;
}

int CViewCutPage::SplitRowsByCommand(int value) {
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    return unit ? SplitUnit(*unit, this, kSplitRows, value) : 0;
}

// The unit's parent is the splitter and the splitter's parent is the container that holds both
// panes. An outermost unit has no such container, so nothing is closed.
void CViewCutPage::ClosePaneByCommand() {
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    CWnd* splitter = unit ? unit->GetParent() : nullptr;
    auto* container = dynamic_cast<CKxSplitViewBase*>(splitter ? splitter->GetParent() : nullptr);
    if (container == nullptr) return;
    CViewCutPage* first = container->GetPane1();
    CViewCutPage* second = container->GetPane2();
    // Both panes must be split views, which leaves a side split alone, since its panes are plain
    // page views. The casts also turn away a missing pane.
    if (!dynamic_cast<CKxSplitViewBase*>(first) || !dynamic_cast<CKxSplitViewBase*>(second)) return;
    // This view may go with its unit: only locals from here on.
    CKxChildFrame* frame = GetParentChildFrame();
    // CloseSplitPane takes the pane that stays, so the sibling of the closed unit is passed.
    if (unit == first) {
        container->CloseSplitPane(second);
    } else if (unit == second) {
        container->CloseSplitPane(first);
    }
    // The top view is asked for again after the close: the container, which may have been that
    // view, has been destroyed and the remaining pane stands in its place.
    auto* top = frame ? dynamic_cast<CViewCutPage*>(frame->GetFirstContentView()) : nullptr;
    if (top) top->RebuildViewArray(&frame->PageViews());
}

// Runs on the container: the remaining pane moves up into the container's own place, either a pane
// of an outer splitter or the frame's content, and the container is destroyed. With neither as
// parent it returns 0 before changing anything.
int CViewCutPage::CloseSplitPane(CViewCutPage* remaining) {
    CWnd* outer = GetParent();
    auto* splitter = dynamic_cast<CKxSplitterWnd*>(outer);
    auto* outerFrame = dynamic_cast<CKxChildFrame*>(outer);
    if (remaining == nullptr || (splitter == nullptr && outerFrame == nullptr)) return 0;
    if (splitter) {
        // The owner's pane pointer and the splitter's window are two records of the same pane.
        // Both must change, or the owner would keep a pointer to this view after it is deleted.
        if (auto* owner = dynamic_cast<CViewCutPage*>(splitter->GetParent())) owner->ReplacePaneView(this, remaining);
        splitter->ReplacePane(this, remaining);
    } else {
        // The remaining pane joins this view's document before this view
        // leaves it, so the page keeps its document.
        outerFrame->RegisterMainView(remaining, true);
        if (CDocument* document = CView::GetDocument()) document->AddView(remaining);
        // It takes this view's place under the frame's layout: the frame's
        // first child may be a window a chart opened later (its page box).
        remaining->SetParent(outerFrame);
        // The control id moves along with the place, as an MFC frame's layout finds its content
        // window by id.
        remaining->SetDlgCtrlID(GetDlgCtrlID());
    }
    // The last pressed and the active view may be the pane that is about to go, so both are
    // released before the splitter is dropped.
    SetLastPressedView(nullptr);
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame) frame->SetActiveView(nullptr, FALSE);
    // The list is fetched while this view still has its frame, and emptied so that it holds no
    // handles of windows being destroyed.
    std::vector<HWND>* views = FrameViewList();
    if (views) views->clear();
    // The closed pane goes with the splitter.
    DropSplitter();
    RebuildViewArray(views);
    Invalidate();
    // The view is deleted with its window: only locals from here on.
    DestroyWindow();
    // This is the outer splitter, which now holds the remaining pane, not the one dropped above.
    if (splitter) {
        splitter->RecalcLayout();
        splitter->Invalidate();
    }
    if (frame) {
        frame->RecalcLayout();
        remaining->Invalidate();
    }
    return 1;
}

// Drops both panes and leaves this view in place as an unsplit page. The order is that of
// CloseSplitPane: release the pressed and active view, empty the list, drop the splitter, then
// rebuild.
LRESULT CViewCutPage::UnsplitView(WPARAM, LPARAM) {
    SetLastPressedView(nullptr);
    if (CKxChildFrame* frame = GetOwnerFrame()) frame->SetActiveView(nullptr, FALSE);
    std::vector<HWND>* views = FrameViewList();
    if (views) views->clear();
    DropSplitter();
    RebuildViewArray(views);
    return 0;
}

// Changes just the owner's pointer; the window in the splitter is exchanged separately by the
// caller. Returns 0 if neither pane is the old view.
int CViewCutPage::ReplacePaneView(CViewCutPage* oldView, CViewCutPage* newView) {
    for (CViewCutPage** pane : {&m_pPane1, &m_pPane2}) {
        if (*pane != oldView) continue;
        *pane = newView;
        return 1;
    }
    return 0;
}

// Expanding one pane is the same as collapsing the other, so one flag covers the four cases. A
// pane other than the first is taken to be the second.
int CViewCutPage::SetPaneSize(CViewCutPage* pane, BOOL expand) {
    ST_SplitterWnd* splitter = LiveSplitter();
    if (splitter == nullptr) return 0;
    CRect rect;
    GetContentRect(&rect);
    // The first line takes everything when the first pane expands or the
    // second one gives way.
    const bool firstTakesAll = (pane == m_pPane1) == (expand != FALSE);
    if (GetLayoutKind() == kSplitRows) {
        splitter->SetRowInfo(0, firstTakesAll ? rect.Height() : 0, 0);
        splitter->SetRowInfo(1, firstTakesAll ? 0 : rect.Height(), 0);
    } else {
        splitter->SetColumnInfo(0, firstTakesAll ? rect.Width() : 0, 0);
        splitter->SetColumnInfo(1, firstTakesAll ? 0 : rect.Width(), 0);
    }
    // A whole of 1 makes the share exactly 1 or 0, whatever the size in pixels.
    KeepFirstLineShare(*splitter, firstTakesAll ? 1 : 0, 1);
    splitter->RecalcLayout();
    return 1;
}

// Gives the view its full share in the splitter around it, then does the same for the enclosing
// view, and so on outwards. The siblings are sized to zero but not closed.
void CViewCutPage::ExpandParentPanes() {
    CViewCutPage* view = this;
    for (;;) {
        CWnd* parent = view->GetParent();
        auto* outer = dynamic_cast<CViewCutPage*>(parent ? parent->GetParent() : nullptr);
        if (outer == nullptr) return;
        outer->SetPaneSize(view, TRUE);
        view = outer;
    }
}

// A pane also counts as collapsed when a view around it is: a pane with a size of its own is still
// hidden inside an outer pane of width 0.
BOOL CViewCutPage::IsPaneCollapsed() {
    auto* splitter = dynamic_cast<CKxSplitterWnd*>(GetParent());
    if (splitter == nullptr) return FALSE;
    int row = 0;
    int col = 0;
    if (splitter->IsChildPane(this, &row, &col)) {
        int height = 0;
        int width = 0;
        int minimum = 0;
        // The minimum is just an output the calls require; height and width decide.
        splitter->GetRowInfo(row, height, minimum);
        splitter->GetColumnInfo(col, width, minimum);
        if (height <= 0 || width <= 0) return TRUE;
    }
    if (IsRightPane()) return FALSE;
    auto* outer = dynamic_cast<CViewCutPage*>(splitter->GetParent());
    CKxChildFrame* frame = GetParentChildFrame();
    if (outer == nullptr || (frame && frame->GetActiveContentView() == outer) || outer->GetPageKind() == 0) {
        return FALSE;
    }
    return outer->IsPaneCollapsed();
}

void CViewCutPage::RebuildFrameViewArray() { RebuildViewArray(FrameViewList()); }

// The walk starts at the frame's page view, not at this one, so the result covers the whole tree
// whichever view asks.
void CViewCutPage::RebuildViewArray(std::vector<HWND>* views) {
    if (views == nullptr) return;
    views->clear();
    CViewCutPage* top = GetFramePageView();
    if (top == nullptr) return;
    const bool split = top->m_pPane1 != nullptr || top->m_pPane2 != nullptr;
    // An unsplit page has no panes for the walk to list, so its view is entered here, unless it is
    // the one asking.
    if (top != this && !split) views->push_back(top->m_hWnd);
    // The counter is raised before use, so the first pane gets id 2. If that pane is split in
    // turn, its panes get 3 and 4 and the second outer pane gets 5.
    WORD counter = 1;
    top->CollectPaneViews(views, TRUE, &counter);
    if (!split) MakeActiveInItsFrame(top->GetActivePageView());
}

// Each parent enters its panes before descending, so containers and leaves are both listed,
// parents first. A leaf adds nothing itself but may become the active view; with several
// candidates the last one visited wins.
int CViewCutPage::CollectPaneViews(std::vector<HWND>* views, BOOL add, WORD* counter) {
    if (m_pPane1 == nullptr && m_pPane2 == nullptr) {
        CViewCutPage* inner = GetActivePageView();
        if (inner && TakesActiveView(*inner)) MakeActiveInItsFrame(inner);
        return 1;
    }
    for (CViewCutPage* pane : {m_pPane1, m_pPane2}) {
        if (pane == nullptr) continue;
        if (!add) {
            std::vector<HWND>* own = FrameViewList();
            // When removing, the frame's own list is changed and the list passed in is not used.
            if (own) own->erase(std::remove(own->begin(), own->end(), pane->m_hWnd), own->end());
        } else {
            if (counter) pane->SetSplitViewId(++*counter);
            if (views) views->push_back(pane->m_hWnd);
        }
        pane->CollectPaneViews(views, add, counter);
    }
    return 1;
}
