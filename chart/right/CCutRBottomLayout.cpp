/*
 * Divides the region between the name line, the top table and the object of the current mode, and
 * makes the matching objects visible. Layout places the name line and the top table and leaves the
 * rest to LayoutByMode, which picks a placing method by m_nMode. Those methods set the object's
 * rect and finish in ShowTables, which updates visibility and informs the view and the pane's
 * windows. m_items remembers for each mode whether it is maximised; ToggleMaximised flips that
 * mark and lays everything out again.
 */
#include "chart/right/CCutRBottom.h"

#include "chart/core/CKxView.h"
#include "chart/core/ChartModeParams.h"
#include "chart/right/CCutRCostChart.h"
#include "chart/right/CDrawRFuturesDetail.h"
#include "chart/right/CDrawRFuturesInfo.h"
#include "chart/right/CDrawRFuturesPosition.h"
#include "chart/right/CDrawRHighLow.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/trend/CCutStockTrend.h"
#include "foundation/CPublicData.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WindowApi.h"

namespace {

// The bottom objects end this far above the region's bottom.
constexpr int kBottomGap = 3;
// The pane's own windows of these modes (40029-40035) are told where to go.
constexpr int kFirstPaneMode = 40029;
constexpr int kLastPaneMode = 40035;
// The compact display option takes this much off the high-low table's room.
constexpr int kCompactDisplay = 4;
constexpr int kCompactHighLowGap = 10;

bool IsTopOnlyMode(int mode) {
    return mode == CCutRBottom::kModeTopOnly || mode == 40026 || mode == 40027 || mode == 40029 || mode == 40039;
}

// Two numbers of the pane range are missing on purpose: 40029 is laid out as a top-only mode and
// 40033 as kModeWholePane.
bool IsPaneWindowMode(int mode) {
    return (mode >= 40030 && mode <= 40032) || mode == 40034 || mode == 40035;
}

// The Hong Kong modes whose table takes exactly its own height.
bool FitsHongKongTable(int mode) {
    return mode >= CCutRBottom::kModeHkBidCodes && mode <= CCutRBottom::kModeHkRelated;
}

}  // namespace

int CCutRBottom::SetRect(const RECT& rect, CKxView* view) {
    CCutBase::SetRect(rect, view);
    // The result of Layout is dropped, so the answer is 1 even when no mode is set and nothing was
    // placed.
    Layout(rect, view, 0);
    return 1;
}

int CCutRBottom::Layout(const RECT& rect, CKxView* view, int flag) {
    (void)flag;
    if (m_nMode == -1) return 0;
    const CRect region(rect);
    SelectTables();
    // The name line takes the whole region here, and the method ends without going through
    // ShowTables.
    if (m_nMode == kModeNameOnly) {
        NameCode()->SetRect(region, view);
        return 1;
    }
    // Done before the placing, so that a top table no longer chosen disappears even where
    // LayoutByMode returns without reaching ShowTables.
    HideOthers(m_pTop);
    CRect area = region;
    CRect nameRect;
    if (view != nullptr && !view->IsEmbedded()) {
        // The name line and the top table keep their own heights.
        CDrawRNameCode* name = NameCode();
        // The height comes from the name line's present rect; only its position and width follow
        // the region.
        name->SetRect(CRect(region.left, region.top, region.right, region.top + name->GetPosRect().Height()), view);
        nameRect = name->GetPosRect();
        if (m_pTop != nullptr) {
            // With a region from 0 to 400, a name line of 20 and a top table of 150, the table is
            // given 20 to 170 and the area below runs from 170 to 399. If everything is maximised,
            // the table is given 20 to 400 instead.
            const int bottom = ViewHasFlag(viewflag::kAllMaximised) ? region.bottom
                                                                   : nameRect.bottom + m_pTop->GetPosRect().Height();
            m_pTop->SetRect(CRect(region.left, nameRect.bottom, region.right, bottom), view);
            area = CRect(region.left, m_pTop->GetPosRect().bottom, region.right, region.bottom - 1);
        }
    } else {
        // An embedded or missing view gets no name line: nameRect stays empty and the top table,
        // if visible, covers the whole region.
        if (m_pTop != nullptr && m_pTop->IsVisible()) m_pTop->SetRect(region, view);
        area.DeflateRect(1, 1);
    }
    // The area can turn inside out, for example when the top table ends at 400 and the area at
    // 399. Collapsing it to zero keeps negative sizes out of the placing methods.
    if (area.Height() <= 0) area.top = area.bottom;
    if (area.Width() <= 0) area.left = area.right;
    LayoutByMode(region, area, nameRect, view);
    return 1;
}

void CCutRBottom::LayoutByMode(const CRect& region, CRect area, const CRect& nameRect, CKxView* view) {
    const int mode = m_nMode;
    if (IsTopOnlyMode(mode)) {
        const CRect topRect = m_pTop == nullptr ? CRect() : view != nullptr && view->IsEmbedded() ? region
                                                                                                 : m_pTop->GetPosRect();
        // kModeTopOnly is passed instead of the real mode, so ShowTables treats 40026 or 40039
        // exactly like the plain top-only mode.
        ShowTables(m_pTop, nullptr, view, kModeTopOnly, topRect);
        Invalidate(view);
    } else if (mode == kModeTicksOnly) {
        if (m_pBottomTable == nullptr) return;
        // The list starts under the name line and not at area.top, so it also takes the room of
        // the top table, which is hidden by the null below.
        const CRect list(area.left, nameRect.bottom, area.right, area.bottom - kBottomGap);
        m_pBottomTable->SetRect(list, view);
        ShowTables(nullptr, m_pBottomTable, view, mode, list);
    } else if (mode == kModeTicks) {
        PlaceObject(m_pBottomTable, area, nameRect, view, Maximised(mode, m_pBottomTable, false), false);
    } else if (mode == kModePriceLevels) {
        // Made first: whether it fills the panel reads the table's own style.
        CDrawRPriceTable* table = PriceTable();
        PlaceObject(table, area, nameRect, view, Maximised(mode, table, false), false);
    } else if (mode == kModeStockTrend) {
        PlaceObject(StockTrend(), area, nameRect, view, Maximised(mode, nullptr, true), true);
    } else if (mode == kModeIndexTrend) {
        PlaceObject(IndexTrend(), area, nameRect, view, Maximised(mode, nullptr, true), true);
    } else if (mode == kModeNothing) {
        ShowTables(nullptr, nullptr, view, mode, area);
    } else if (mode == kModeWebPage) {
        PlacePageWindow(region, area, view);
    } else if (mode == kModeCost || mode == kModeCost2) {
        PlaceCost(mode == kModeCost ? 0 : 1, region, area, view);
    } else if (mode == kModeFuturesTicks) {
        PlaceBottomTable(mode, m_pTop, m_pBottomTable, view, area, false);
    } else if (mode == kModeHighLow) {
        if (GetPublicData()->TestDisplayFlags(kCompactDisplay) != 0) area.bottom -= kCompactHighLowGap;
        PlaceBottomTable(mode, m_pTop, HighLowTable(), view, area, false);
    } else if (mode == kModePosition) {
        PlaceBottomTable(mode, m_pTop, PositionTable(), view, area, true);
    } else if (CDrawRTable* table = HkModeTable(mode)) {
        PlaceBottomTable(mode, m_pTop, table, view, area, FitsHongKongTable(mode));
    } else if (mode == kModeWholePane) {
        ShowTables(nullptr, nullptr, view, mode, region);
    } else if (IsPaneWindowMode(mode)) {
        // A maximised pane window starts two units under the name line and the top table is
        // hidden; otherwise the window gets the area as it stands.
        const bool maximised = m_items.IsSet(static_cast<UINT>(mode), view) || ViewHasFlag(viewflag::kNested);
        if (maximised) area = CRect(area.left, nameRect.bottom + 2, area.right, area.bottom - kBottomGap);
        ShowTables(maximised ? nullptr : m_pTop, nullptr, view, mode, area);
    }
}

// The mode's own mark and a nested view count for every object. Beyond these, charts follow the
// view's flag for maximising everything, while tables follow their own history style, which is why
// charts can pass null as the object.
bool CCutRBottom::Maximised(int mode, const CKxBase* object, bool chart) const {
    if (m_items.IsSet(static_cast<UINT>(mode), m_pView) || ViewHasFlag(viewflag::kNested)) return true;
    if (chart) return ViewHasFlag(viewflag::kAllMaximised);
    return object != nullptr && object->HasStyle(kStyleHistory);
}

void CCutRBottom::PlaceObject(CKxDrawObj* object, CRect area, const CRect& nameRect, CKxView* view, bool maximised,
                              bool chart) {
    if (object == nullptr) return;
    area.bottom -= kBottomGap;
    if (maximised) {
        // With an area from 170 to 399 and a name line ending at 20, the object gets 170 to 396
        // when split and 21 to 396 when maximised.
        area.top = nameRect.bottom + 1;
        if (chart) area.left += 1;
    }
    object->SetRect(area, view);
    // A small chart stacks its figures in the place.
    if (chart) static_cast<CCutBase*>(object)->Layout(area, view, 0);
    ShowTables(maximised ? nullptr : m_pTop, object, view, m_nMode, area);
}

void CCutRBottom::PlaceCost(int variant, const CRect& region, const CRect& area, CKxView* view) {
    CCutRCostChart* chart = CostChart(variant);
    CDrawRNameCode* name = NameCode();
    const int nameHeight = name->GetPosRect().Height();
    const bool embedded = view != nullptr && view->IsEmbedded();
    // Variant 0 starts at the region's top and so covers the name line's place; variant 1 starts
    // below it unless the view is embedded.
    const int top = variant == 0 || embedded ? region.top : region.top + nameHeight;
    const CRect place(area.left, top, area.right, area.bottom - kBottomGap);
    chart->SetRect(place, view);
    ShowTables(nullptr, chart, view, m_nMode, place);
    if (embedded) {
        chart->GetFigure(kModeCost);
        name->Show(FALSE, view);
        name->SetRect(CRect(region.left, region.top, region.right, region.top + nameHeight), view);
    } else if (variant == 1) {
        // This must follow ShowTables, which makes the name line visible again in an ordinary
        // view.
        name->Show(FALSE, view);
    }
}

void CCutRBottom::PlacePageWindow(const CRect& region, CRect area, CKxView* view) {
    // Without a live and visible window the method leaves before ShowTables, so the visibility of
    // the other objects stays as it was.
    if (m_pPageWindow == nullptr || !::IsWindow(m_pPageWindow->m_hWnd) || !m_pPageWindow->IsWindowVisible()) return;
    const int nameHeight = m_pNameCode != nullptr ? m_pNameCode->GetPosRect().Height() : 0;
    area = CRect(area.left, region.top + nameHeight, area.right, area.bottom - kBottomGap);
    CRect device = area;
    // The window is moved in device units while the region is measured in logical ones. Only the
    // copy is converted, because ShowTables still needs the logical rect.
    if (view != nullptr) view->LPtoDP(&device);
    m_pPageWindow->MoveWindow(&device);
    m_pPageWindow->Invalidate();
    ShowTables(nullptr, nullptr, view, kModeWebPage, area);
}

void CCutRBottom::PlaceBottomTable(int mode, CDrawRTable* top, CDrawRTable* table, CKxView* view, CRect area,
                                   bool fit) {
    if (table == nullptr) return;
    // Any of these conditions hides the top table, but the area is not enlarged for it.
    const bool hideTop = table->HasStyle(kStyleHistory) || m_items.IsSet(static_cast<UINT>(mode), view) ||
                         ViewHasFlag(viewflag::kNested) || ViewHasFlag(viewflag::kHosted);
    const int height = table->GetClientRect().Height();
    // For an area from 170 to 399, a table of 120 ends at 290 with fit and at 399 without it. A
    // table of 260 ends at 430 either way, below the area, because a table is never given less
    // than its own height.
    if (area.Height() < height || fit) area.bottom = area.top + height;
    table->SetRect(area, view);
    ShowTables(hideTop ? nullptr : top, table, view, mode, area);
    Invalidate(view);
}

void CCutRBottom::HideOthers(CDrawRTable* top) {
    for (CDrawRTable* table : {m_pStockTables[0], m_pStockTables[1], m_pStockTables[2], m_pIndexTable, m_pFutures[0],
                               m_pFutures[1], m_pFutures[2], m_pForexQuote, m_pHkQuote, m_pHkText[0]}) {
        if (table != nullptr && table != top) table->Show(FALSE, m_pView);
    }
}

void CCutRBottom::ShowTables(CKxBase* top, CKxBase* table, CKxView* view, int mode, const CRect& area) {
    // The pane's window of 40033 covers the whole panel, name line too.
    const bool ordinary = view != nullptr && !view->IsEmbedded() && mode != kModeWholePane;
    // Each object is either shown or hidden here, so whatever a caller does not name as top or
    // table disappears, apart from m_pBottomFigure and the name line. The list must hold no null
    // entries.
    for (CKxBase* object : m_objects) {
        const bool shown = object == table || object == top || object == m_pBottomFigure ||
                           (ordinary && object == m_pNameCode);
        object->Show(shown ? TRUE : FALSE, view);
        if (shown) ShowPanelStock(object);
    }
    if (view == nullptr) return;
    if (mode == kModeTicks) {
        RECT place = area;
        view->OnObjectRequest(kCompanionCommand, &place);
    } else {
        view->OnPanelRect(mode == kModeNothing ? TRUE : FALSE, area);
    }
    if (m_pPageWindow != nullptr) {
        ChartModeParams window;
        window.request = mode == kModeWebPage ? kPageWindowShow : kPageWindowHide;
        window.window = m_pPageWindow;
        view->OnObjectRequest(kModeWebPage, &window);
    }
    CRect place = area;
    // All seven pane modes are notified on each call: the current one gets the rect and the stock,
    // the others get null. The parameters and the rect live on the stack, so a receiver must not
    // keep their addresses after the call.
    for (int paneMode = kFirstPaneMode; paneMode <= kLastPaneMode; ++paneMode) {
        ChartModeParams params;
        params.rect = &place;
        params.stock = OwnStock();
        view->OnObjectRequest(paneMode, paneMode == mode ? &params : nullptr);
    }
}

void CCutRBottom::ShowPanelStock(CKxBase* object) {
    auto* table = dynamic_cast<CDrawRTable*>(object);
    CStockInfo* own = OwnStock();
    // Charts fail the cast and are left alone. A table that already shows this stock is not given
    // it again, so repeated layouts do not reset it.
    if (table == nullptr || own->code.marketType == 0 || table->IsShowingStock(own->code)) return;
    table->SetStocks(own, 1, m_pView);
}

void CCutRBottom::ToggleMaximised() {
    // While the view maximises everything, the mode's own mark is left unchanged and only the
    // layout is repeated.
    if (!ViewHasFlag(viewflag::kAllMaximised)) {
        const UINT mode = static_cast<UINT>(m_nMode);
        m_items.Set(mode, !m_items.IsSet(mode, m_pView));
    }
    Layout(m_rect, m_pView, 0);
}
