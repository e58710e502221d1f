// The index region's layout, title items, title mode, cursor line and the
// texts of the data box.

#include <cstdlib>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/core/CKxView.h"
#include "chart/core/TitleItem.h"
#include "chart/kline/CChartDC.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/TrendCursorTexts.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "foundation/ColorItem.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

constexpr int kIndexSplitterHeight = 5;
// Colour items of the title and the cursor line.
constexpr int kIndexBackgroundColour = 4;
constexpr int kIndexTitleLineColour = 30;
constexpr int kIndexTitleAverageColour = 32;
constexpr int kIndexTitleLeadColour = 9;
constexpr int kIndexTitleVolumeColour = 25;
constexpr int kIndexCursorLineColour = 55;

COLORREF IndexTitleColour(int id) { return CChartPainter::FindColorItem(id)->GetColor(); }

}  // namespace

// Splits the height between the two figures, then places the splitter and the data box by the new
// positions and repaints. Until both figures exist the base lays out the region.
int CCutMajorIndexTrend::Layout(const RECT& rect, CKxView* view, int flag) {
    if (m_pIndexFigure == nullptr || m_pVolumeFigure == nullptr) return CCutBase::Layout(rect, view, flag);
    const CRect area(rect);
    const int height = area.Height();
    const CRect index = m_pIndexFigure->GetRect();
    CRect both;
    both.UnionRect(index, m_pVolumeFigure->GetRect());
    // The division comes first and drops the remainder, so heights of 300 to 302 all give 200, and
    // the volume figure takes what is left.
    int indexHeight = height / 3 * 2;
    // A sliver of a height (the page on its way back from an icon) leaves
    // the volume figure no room: its share is not kept then.
    if (!index.IsRectEmpty() && !m_pVolumeFigure->GetRect().IsRectEmpty() && flag != 0 && both.Height() > 0) {
        // The index figure's present share of both heights is carried over to the new height: 150
        // of 200 in a new height of 400 gives 300. The ratio is taken in floating point, since an
        // integer division would make it 0.
        indexHeight = static_cast<int>(static_cast<double>(index.Height()) / both.Height() * height);
    }
    const int split = area.top + indexHeight;
    m_pIndexFigure->SetRect(CRect(area.left, area.top, area.right, split), view);
    m_pVolumeFigure->SetRect(CRect(area.left, split, area.right, area.bottom), view);
    if (CKxBase* splitter = FindChild(kSplitterId)) {
        // The bar lies over the top 5 pixels of the volume figure, which itself starts at the
        // split.
        splitter->SetRect(CRect(area.left, split, area.right, split + kIndexSplitterHeight), view);
        splitter->RecalcLayout();
    }
    // The index figure's margin at its top is left out of the data box's area.
    const int top = area.top + m_pIndexFigure->GetPainter()->GetMargin(1)->size;
    PlaceDataBox(FALSE, CRect(0, top, area.right, area.bottom));
    RepaintRegion(view);
    return 1;
}

int CCutMajorIndexTrend::DrawTitleItems(CChartPainter* painter, int flag) {
    (void)flag;
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || painter == nullptr) return 0;
    const CString name = stock->GetName();
    // Builds the items in drawing order: the name, the minute line, on a lead page also the
    // average and the lead, and last the volume. Each text has the colour of what it names, except
    // the stock's name, which takes the inverse of the background.
    std::vector<TitleItem> items;
    items.push_back({name, 0.0, CChartPainter::FindColorItem(kIndexBackgroundColour)->GetInverseColor()});
    items.push_back({"分时", 0.0, IndexTitleColour(kIndexTitleLineColour)});
    if (IsLeadPage()) {
        items.push_back({"均线", 0.0, IndexTitleColour(kIndexTitleAverageColour)});
        items.push_back({"领先", 0.0, IndexTitleColour(kIndexTitleLeadColour)});
    }
    items.push_back({"成交量", 0.0, IndexTitleColour(kIndexTitleVolumeColour)});
    std::vector<const TitleItem*> list;
    // The pointers are taken once the items are complete, because a later push_back could move the
    // items and leave the pointers dangling.
    for (const TitleItem& item : items) list.push_back(&item);
    return painter->DrawTitleItemArray(list);
}

void CCutMajorIndexTrend::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    if (m_bCrossShown) DrawCursorLine(dc);
}

// Draws or erases with the same call, because the pen inverts what is there. An erasing call needs
// the minute and the layout of the drawing call; otherwise the old line stays and a second one
// appears.
void CCutMajorIndexTrend::DrawCursorLine(CDC* dc) {
    if (dc == nullptr || m_pIndexFigure == nullptr || m_nCursorPoint < 0) return;
    const ColorItem* item = CChartPainter::FindColorItem(kIndexCursorLineColour);
    // A negative pen style in the colour item stands for a solid line.
    CPen pen(item->penStyle < 0 ? PS_SOLID : item->penStyle, item->penWidth, item->GetColor());
    CPen* previousPen = dc->SelectObject(&pen);
    // Drawn twice, the line is gone.
    const int previousMix = dc->SetROP2(R2_XORPEN);
    const int x = static_cast<int>(m_pVolumeFigure->GetPointX(m_nCursorPoint));
    dc->MoveTo(x, m_rect.top + m_pIndexFigure->GetPainter()->GetMargin(1)->size + 1);
    // LowestFigure is virtual, so a derived region can let the line reach down to a further
    // figure.
    dc->LineTo(x, m_rect.bottom - LowestFigure()->GetPainter()->GetMargin(3)->size);
    // The mix mode and the earlier pen go back before the local pen is destroyed, as a pen must
    // not be deleted while a device context has it selected.
    dc->SetROP2(previousMix);
    dc->SelectObject(previousPen);
}

CDrawTechKLine* CCutMajorIndexTrend::LowestFigure() const { return m_pVolumeFigure; }

// Moves the cursor outside of painting, in a fixed order: erase the old line, store the new
// minute, let the figures follow, draw the new line, fill the data box. The same minute returns at
// once, since drawing the line again would erase it.
void CCutMajorIndexTrend::MoveCrossCursor(int minute, int unused, CKxView* view) {
    (void)unused;
    if (minute == m_nCursorPoint) return;
    if (view == nullptr) view = m_pView;
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    // Without a window both contexts stay null and the line is not drawn, but the cursor's state
    // still changes. The client context is declared first, so it outlives the chart context built
    // on it.
    std::unique_ptr<CClientDC> client = window != nullptr ? std::make_unique<CClientDC>(window) : nullptr;
    std::unique_ptr<CChartDC> dc = client ? std::make_unique<CChartDC>(client.get()) : nullptr;
    if (dc) view->PrepareDC(dc.get());
    // This must come before m_nCursorPoint changes, because DrawCursorLine takes the line's place
    // from it.
    if (m_nCursorPoint >= 0) DrawCursorLine(dc.get());
    // The view shows the data box while the cursor shows.
    if (minute < 0) {
        m_bCrossShown = FALSE;
        if (view != nullptr) view->PlaceRegionDataBox(FALSE);
    } else if (!m_bCrossShown) {
        m_bCrossShown = TRUE;
        if (view != nullptr) view->PlaceRegionDataBox(TRUE);
    }
    m_nCursorPoint = minute;
    // For a hidden cursor the work ends here: the old line is erased and no new one is drawn.
    if (minute < 0 || m_pIndexFigure == nullptr) return;
    MoveIndicatorCursor(minute, view, dc.get());
    m_pIndexFigure->SetCursorBar(minute, view, dc.get());
    m_pVolumeFigure->SetCursorBar(minute, view, dc.get());
    // Drawn after the figures have taken the minute, so that the line's x comes from their state
    // after the move.
    DrawCursorLine(dc.get());
    // Without a box of the index kind the base would make one and lay the
    // region out again, which moves the cursor back.
    std::vector<CString> texts = CursorTexts(minute);
    if (!texts.empty() && GetDataBox() != nullptr) ShowDataBox(minute, 0, kIndexDataBox, &texts, 0);
}

std::vector<CString> CCutMajorIndexTrend::CursorTexts(int minute) {
    const CStockInfo* stock = GetStockInfo();
    // A minute outside the series gives an empty list, for which MoveCrossCursor leaves the data
    // box as it is.
    if (stock == nullptr || minute < 0 || minute >= m_series.GetPointCount()) return {};
    const int time = std::atoi(FormatTimeLabel(minute, 0));
    const TrendPriceTexts price = FormatTrendPrice(*stock, m_series.PointAt(minute).price);
    const auto volume = static_cast<unsigned>(m_series.Volumes()[minute]);
    return {FormatTrendCursorTime(stock->code.marketType, time), price.price, price.change,
            FormatUnsigned(volume, 0, 1, 0, 0)};
}

// Changes only the shown state and, when hiding, the data box. The cursor's minute is kept and the
// line is neither drawn nor erased here, so that is left to the next painting.
void CCutMajorIndexTrend::SetCrossState(int state) {
    m_bCrossShown = state != 0 ? TRUE : FALSE;
    if (state == 0) PlaceDataBox(FALSE, CRect());
}

int CCutMajorIndexTrend::GetTitleMode() const { return IsLeadPage() ? 1 : m_nMode; }

void CCutMajorIndexTrend::SetTitleMode(int mode) {
    // The value -1 means that no mode has been set yet; after that, setting the same mode again
    // does no layout.
    if (IsLeadPage() || m_pIndexFigure == nullptr || (m_nMode != -1 && m_nMode == mode)) return;
    m_nMode = mode;
    CChartPainter* painter = m_pIndexFigure->GetPainter();
    if (mode != 0) {
        painter->AddFlags(CChartPainter::kTopMargin | CChartPainter::kTitleMode);
    } else {
        painter->RemoveFlags(CChartPainter::kTopMargin | CChartPainter::kTitleMode);
    }
    // The top margin comes or goes with the flags, so the region is laid out again; flag 1 keeps
    // the figures' present shares.
    Layout(m_rect, m_pView, 1);
}

void CCutMajorIndexTrend::GetBarUnits(int* divisor, int* decimals) const {
    // Without the index figure both results are left untouched, so the caller has to set them
    // beforehand.
    if (m_pIndexFigure == nullptr) return;
    if (divisor != nullptr) *divisor = m_pIndexFigure->GetUnit();
    if (decimals != nullptr) *decimals = m_pIndexFigure->GetDecimals();
}
