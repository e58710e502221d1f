/*
 * Lays out the bars of one figure on screen and converts between bars, times, values and pixels. A
 * time figure spreads all its points over the plot, while a bar figure has a fixed pitch per zoom
 * level and shows a window of bars from m_nFirstBar. Init resets the state, builds the formula
 * series and ends in SetBarWidth, which runs RecalAxisScalePos to rebuild the points, rows, scroll
 * position and painter geometry. The lookups read the points and pitch that layout left behind, so
 * a change of size, level or bar count has to be laid out before they are used.
 */
#include "chart/kline/CDrawTechKLine.h"

#include <algorithm>
#include <array>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWnd.h"

IMPLEMENT_DYNCREATE(CDrawTechKLine, CKxMinuteFigure)
REGISTER_CLASS_ROLE(CDrawTechKLine, ClassRole::kKLineFigure);

namespace {

// Pixels from one bar to the next by zoom level.
constexpr std::array<float, CDrawTechKLine::kLevelCount> kBarPitches = {
    CDrawTechKLine::kFitAllPitch, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 40, 50, 60, 70, 80};

// Colour items of the bar figures' grid.
constexpr int kBarGridVLineItem = 88;
constexpr int kBarGridHLineItem = 87;

// Levels out of range take the nearest end, which keeps the index into kBarPitches valid. Level 0
// is the fit-all entry.
int ClampLevel(int level) { return std::clamp(level, 0, CDrawTechKLine::kLevelCount - 1); }

// The bar's time is compared as unsigned, like the key, so both sides keep the same order.
bool IsBarKeyBelow(std::uint32_t key, const KLineRecord& bar) { return key < static_cast<std::uint32_t>(bar.time); }

}  // namespace

CDrawTechKLine::CDrawTechKLine() {
    // The flags are set ahead of Init, which asks for the figure's kind to decide whether to build
    // a series.
    m_wFigureFlags = kDefaultFigure;
    Init(InitRecord{});
}

CDrawTechKLine::CDrawTechKLine(const RECT& rect, const RECT& margins, int axisFlag, int level)
    : CKxMinuteFigure(rect, margins) {
    m_wFigureFlags = axisFlag == kTimeAxis ? kTimeFigure : kBarFigure;
    InitRecord record;
    record.level = level;
    Init(record);
}

CDrawTechKLine::CDrawTechKLine(const RECT& rect, const RECT& margins, LPCTSTR formulaName, int level,
                               CDrawTechKLine* templateFigure, CExpression* expression)
    : CKxMinuteFigure(rect, margins) {
    m_wFigureFlags = kBarFigure;
    Init(InitRecord{CString(formulaName), level, templateFigure, expression});
}

CDrawTechKLine::~CDrawTechKLine() = default;

BOOL CDrawTechKLine::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawTechKLine)); }

// Returns FALSE without a series and leaves the value as it was; a null value just asks whether
// there is a series.
BOOL CDrawTechKLine::GetAnalysisState(DWORD* value) {
    const CTechAnalysisObj* series = GetSeries();
    if (series == nullptr) return FALSE;
    if (value != nullptr) *value = series->GetSignalFlags();
    return TRUE;
}

void CDrawTechKLine::Init(const InitRecord& record) {
    m_bars = KLineBarView();
    m_nValueCount = 0;
    // The range starts inside out, the maximum at the lowest number and the minimum at the
    // highest, so that the first real value compared replaces both.
    m_maxValue = FormulaValue(-2147483648.0);
    m_minValue = FormulaValue(2147483647.0);
    m_dValuePerRow = 0.0;
    m_nRowParameter = 0;
    m_nRowCount = 0;
    m_pSeries.reset();
    int level = 0;
    if (IsBarFigure()) {
        m_nRowHeight = kBarRowHeight;
        CreateSeries(record);
        level = record.level;
    }
    if (record.templateFigure != nullptr) {
        m_nCursorBar = record.templateFigure->m_nCursorBar;
        m_nPaintedCursorBar = record.templateFigure->m_nPaintedCursorBar;
        // The template's first bar is only noted as pending, since this figure has no bars yet to
        // scroll; -1 stands for none pending.
        m_nPendingFirstBar = record.templateFigure->m_nFirstBar;
    } else {
        m_nFirstBar = 0;
        m_nPendingFirstBar = -1;
    }
    m_pDataBlock = nullptr;
    m_bPaintingElsewhere = 0;
    m_nValuesOffset = 0;
    // Comes last because it runs the whole layout, which reads the fields reset above.
    SetBarWidth(level, nullptr, record.templateFigure, -1);
}

// An expression takes precedence over a formula name. With neither, the figure has no series and
// its range, row count and draw area stay as they are.
void CDrawTechKLine::CreateSeries(const InitRecord& record) {
    if (record.expression != nullptr) {
        m_pSeries = CreateSeriesObject(nullptr, FALSE);
    } else if (!record.formulaName.IsEmpty()) {
        m_pSeries = CreateSeriesObject(record.formulaName, FALSE);
    }
    if (m_pSeries == nullptr) return;
    m_pSeries->SetOwner(this);
    if (record.expression != nullptr) {
        m_pSeries->SetFormulaFrom(*record.expression);
    } else {
        m_pSeries->SetFormula(record.formulaName, CExpression::kTechnical);
    }
    // The range and row count are asked for only after the formula is set, as they belong to it.
    m_pSeries->GetRange(m_minValue, m_maxValue);
    m_nRowCount = m_pSeries->GetRowCount();
    // Makes room for the title by moving the top down. Each call moves it again, so this must run
    // once for a given rectangle.
    m_rcDrawArea.top += kSeriesTitleHeight;
}

// Returns the slots on screen minus the bars held: 100 slots and 240 bars give -140, so 140 bars
// don't fit. A negative level is accepted only along with a template.
int CDrawTechKLine::SetBarWidth(int level, CKxView* view, CDrawTechKLine* templateFigure, int count) {
    if (level < 0 && templateFigure == nullptr) return 0;
    if (IsTimeFigure()) {
        // The widths are cleared because LayOutTimeAxis derives the pitch itself; it also sets the
        // point count again from m_nValueCount.
        m_fBarPitch = m_fBodyWidth = 0.0f;
        m_nPointLevel = level;
        m_nPointCount = count;
    } else if (templateFigure != nullptr) {
        // A template's widths override the level, so both figures put their bars at the same
        // pitch.
        m_fBarPitch = templateFigure->m_fBarPitch;
        m_fBodyWidth = templateFigure->m_fBodyWidth;
    } else {
        level = ClampLevel(level);
        m_fBarPitch = kBarPitches[static_cast<std::size_t>(level)];
        m_fBodyWidth = LevelBodyWidth(m_fBarPitch);
    }
    // The layout must be done before the repaint, which would otherwise use the old points.
    RecalAxisScalePos();
    if (view != nullptr) view->RepaintObject(this);
    return m_nPointCount - m_nValueCount;
}

// Leaves a gap between bars: pitch 10 gives a body of 7.5, pitch 3 one of 2. The fit-all pitch
// passes through unchanged, as the mark LayOutBars looks for.
float CDrawTechKLine::LevelBodyWidth(float pitch) const {
    if (pitch > 3) return std::max(1.0f, 0.75f * pitch);
    return pitch == kFitAllPitch ? pitch : pitch - 1;
}

// Only level 0, or a lower one clamped to it, can fail: it needs at least as many bars as the last
// layout had slots.
BOOL CDrawTechKLine::FitsLevel(int level) {
    if (ClampLevel(level) != 0) return TRUE;
    RecalcMargins(GetView());
    return m_nValueCount >= m_nPointCount;
}

int CDrawTechKLine::SetRect(const RECT& rect, CKxView* view) {
    const int result = CKxMinuteFigure::SetRect(rect, view);
    OnRectChanged(rect);
    return result;
}

// Besides returning the margins it sets m_nRowHeight, except for a K-line series, which keeps its
// own. Without a window there is no DC, and the painter works the margins out without one.
CRect CDrawTechKLine::RecalcMargins(CKxView* view) {
    CChartPainter* painter = GetChartPainter();
    CChartPainter::MarginRecord record;
    CRect margins;
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    if (window != nullptr) {
        CClientDC dc(window);
        view->PrepareDC(&dc);
        margins = painter->CalcMargins(&record, GetLayoutOptions(), &dc);
    } else {
        margins = painter->CalcMargins(&record, GetLayoutOptions(), nullptr);
    }
    if (m_pSeries == nullptr || !m_pSeries->IsKLine()) m_nRowHeight = record.second;
    return margins;
}

void CDrawTechKLine::RecalAxisScalePos() {
    // Emptied first, so that when the layout stops early the lookups find no points and answer -1
    // instead of using old positions.
    m_arrPoints.clear();
    m_arrValues.clear();
    CChartPainter* painter = GetChartPainter();
    // Time figures keep the value-axis sides their region gives them.
    if (IsBarFigure()) {
        // Both sides are removed before one is added, so a change of the setting never leaves two
        // axes.
        painter->RemoveFlags(CChartPainter::kRightAxis | CChartPainter::kLeftAxis);
        const bool right = (GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) != 0;
        painter->AddFlags(right ? CChartPainter::kRightAxis : CChartPainter::kLeftAxis);
    }
    // While painting elsewhere the painter's present margins are used, not ones measured on the
    // figure's own view, and the scroll position below is left alone.
    const CRect margins = m_bPaintingElsewhere ? painter->GetMargins() : RecalcMargins(GetView());
    const CRect plot(m_rcDrawArea.left + margins.left, m_rcDrawArea.top + margins.top,
                     m_rcDrawArea.right - margins.right, m_rcDrawArea.bottom - margins.bottom);
    if (IsTimeFigure() && !LayOutTimeAxis(plot)) return;
    if (IsBarFigure() && !LayOutBars(plot)) return;
    LayOutRows(plot);
    // Scrolling comes before the painter update, which passes m_nFirstBar on.
    if (!m_bPaintingElsewhere) ScrollTo(nullptr, FirstBarShowingCursor());
    UpdatePainterGeometry();
}

bool CDrawTechKLine::LayOutTimeAxis(const CRect& plot) {
    const int n = m_nValueCount;
    if (n < 1) {
        m_nPointCount = 0;
        m_fBarPitch = 0.0f;
        return false;
    }
    m_nPointCount = n;
    // The first point sits just inside the left edge and the last just inside the right. For a
    // plot from 0 to 242 with 241 points the pitch is 240 / 240 = 1. A single point divides by 1,
    // not 0.
    m_fBarPitch = static_cast<float>(plot.right - plot.left - 2) / static_cast<float>(std::max(1, n - 1));
    // One entry more than there are points: the last holds the plot's right edge and closes the
    // last interval.
    m_arrPoints.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        m_arrPoints[static_cast<std::size_t>(i)] = {static_cast<float>(plot.left + 1 + i * m_fBarPitch + 0.5), i};
    }
    m_arrPoints.back() = {static_cast<float>(plot.right), plot.right};

    CKxView* view = GetView();
    const int minutes = GetGridMinutes(view != nullptr ? view->GetCurrentStockInfo() : nullptr);
    // A remainder of one point adds no column: with 60 minutes a column, 241 points make 4 columns
    // and 271 make 5.
    m_nColumnCount = n / minutes + (n % minutes > 1 ? 1 : 0);
    if (m_nColumnCount > 0) {
        // The column lines stand on real points: 241 points in 4 columns give a step of 60 and
        // lines at points 60, 120 and 180.
        const int step = n / m_nColumnCount;
        m_arrValues.resize(static_cast<std::size_t>(m_nColumnCount) + 1);
        m_arrValues.front() = static_cast<float>(plot.left);
        for (int i = 1; i < m_nColumnCount; ++i) {
            m_arrValues[static_cast<std::size_t>(i)] = m_arrPoints[static_cast<std::size_t>(i * step)].x;
        }
        m_arrValues.back() = static_cast<float>(plot.right);
    }
    m_nCursorBar = 0;
    return true;
}

bool CDrawTechKLine::LayOutBars(const CRect& plot) {
    const int width = plot.right - plot.left - 2;
    // The fit-all mark is replaced by real widths once a data block is there. Without one it stays
    // for a later layout.
    if (m_fBodyWidth == kFitAllPitch && m_pDataBlock != nullptr) {
        const int blockBars = m_pDataBlock->GetBarCount();
        m_fBarPitch = blockBars > 0 ? static_cast<float>(width) / static_cast<float>(blockBars) : 2.0f;
        m_fBodyWidth = m_fBarPitch - 1;
    }
    // Four percent of the slots are left free at the right: 480 pixels at pitch 10 give 48 * 0.96,
    // cut to 46. A pitch of 0 gives no slots, and the layout fails.
    m_nPointCount = m_fBarPitch != 0.0f ? static_cast<int>(width / static_cast<double>(m_fBarPitch) * 0.96) : 0;
    if (m_nPointCount < 1) return false;
    // The points are bar centres, so the first is moved in by half a body to keep its left side
    // inside the plot.
    const float x0 = static_cast<float>(GetDrawnBodyWidth() / 2 + plot.left + 2);
    m_arrPoints.resize(static_cast<std::size_t>(m_nPointCount) + 1);
    for (int i = 0; i < m_nPointCount; ++i) m_arrPoints[static_cast<std::size_t>(i)] = {x0 + i * m_fBarPitch, i};
    m_arrPoints.back() = {x0 + m_nPointCount * m_fBarPitch, plot.right};
    return true;
}

int CDrawTechKLine::GetDrawnBodyWidth() const {
    const int width = static_cast<int>(m_fBodyWidth);
    return m_fBodyWidth > 1 && width % 2 == 0 ? width - 1 : width;
}

void CDrawTechKLine::LayOutRows(const CRect& plot) {
    const int height = plot.bottom - plot.top;
    if (m_nRowParameter != 0 && m_nRowCount != 0) {
        // With a row parameter the row count is fixed and the height follows from it; otherwise
        // the height is fixed and the count follows.
        m_nRowHeight = height / m_nRowCount;
    } else {
        m_nRowCount = m_nRowHeight != 0 ? height / m_nRowHeight : 1;
    }
    // Parity 2 asks for an even count, so 7 rows become 6 and a line falls in the middle.
    if (IsTimeFigure() && m_nRowParity == 2 && m_nRowCount % 2 != 0) {
        --m_nRowCount;
        if (m_nRowParameter != 0 && m_nRowCount > 0) m_nRowHeight = height / m_nRowCount;
    }
    m_arrRowLines.clear();
    if (m_nRowCount <= 0) return;
    m_arrRowLines.resize(static_cast<std::size_t>(m_nRowCount) + 1);
    // Lines run from the bottom up, and both ends are set exactly to the plot's edges.
    m_arrRowLines.front() = plot.bottom;
    for (int i = 1; i < m_nRowCount; ++i) {
        // Each line is worked out from the full height, so rounding doesn't add up: with bottom
        // 300, height 200 and 6 rows, the first line above the bottom is at 267.
        m_arrRowLines[static_cast<std::size_t>(i)] =
            static_cast<int>(plot.bottom - static_cast<double>(i) * height / m_nRowCount + 0.5);
    }
    m_arrRowLines.back() = plot.top;
}

int CDrawTechKLine::FirstBarShowingCursor() const {
    const int end = m_nFirstBar + m_nPointCount;
    if (m_nCursorBar < end) {
        // If the window would run past the data it moves back to end on the last bar: 240 bars,
        // first bar 200 and 50 slots give 190. With fewer bars than slots the result is negative.
        return m_nValueCount - m_nFirstBar < m_nPointCount ? m_nValueCount - m_nPointCount : m_nFirstBar;
    }
    // Puts the cursor in the last slot: cursor 260 with 50 slots gives first bar 211.
    return m_nCursorBar - m_nPointCount + 1;
}

void CDrawTechKLine::UpdatePainterGeometry() {
    CChartPainter* painter = GetChartPainter();
    painter->SetDrawRect(m_rcDrawArea);
    painter->SetXCells(m_nColumnCount);
    painter->SetYCells(m_nRowCount);
    CKxView* view = GetView();
    if (IsTimeFigure() && view != nullptr && view->GetCurrentStockInfo() != nullptr) {
        // The same division as the step in LayOutTimeAxis, so the painter's columns agree with the
        // column lines there.
        const int perColumn =
            m_nColumnCount > 0 ? m_nPointCount / m_nColumnCount : GetGridMinutes(view->GetCurrentStockInfo());
        painter->SetSecondRange(-1.0, -1.0, -1.0, m_nFirstBar, perColumn, -1, -1);
    }
    if (IsBarFigure()) {
        CChartPainter::MarginRecord* top = painter->GetMargin(1);
        top->second = top->third = top->size;
        painter->SetColorSlot(CChartPainter::kGridVLineSlot, CChartPainter::FindColorItem(kBarGridVLineItem));
        painter->SetColorSlot(CChartPainter::kGridHLineSlot, CChartPainter::FindColorItem(kBarGridHLineItem));
    }
}

// Takes an index into all the bars and answers -1 for one outside the shown slots. A slot to the
// right of the last bar still has a position.
float CDrawTechKLine::GetBarX(int bar) const {
    const int offset = bar - m_nFirstBar;
    if (m_arrPoints.empty() || offset < 0 || offset >= m_nPointCount) return -1.0f;
    return m_arrPoints[static_cast<std::size_t>(offset)].x;
}

float CDrawTechKLine::GetPointX(int index) {
    if (!IsTimeFigure()) return CKxMinuteFigure::GetPointX(index);
    // The index counts from the first point of the time axis, so m_nFirstBar isn't subtracted
    // here.
    if (index < 0 || index >= m_nValueCount || index >= m_nPointCount || m_arrPoints.empty()) return -1.0f;
    return m_arrPoints[static_cast<std::size_t>(index)].x;
}

const KLineRecord* CDrawTechKLine::Bars() const {
    // The data block's working bars come first; m_bars is used only while there is no block.
    const KLineBarView bars = m_pDataBlock != nullptr ? KLineBarView(&m_pDataBlock->working, m_nValueCount) : m_bars;
    return bars.First(m_nValueCount);
}

// One past the last bar shown. The slots can outnumber the bars: with 240 bars, first bar 200 and
// 50 slots it is 240, not 250.
int CDrawTechKLine::GetEndIndex() const { return std::min(m_nValueCount, m_nFirstBar + m_nPointCount); }

// Adds the longest formula parameter among the region's figures to the slots, so that a formula
// looking back that far has its bars for the first one shown: 100 slots and a parameter of 60 give
// 160. Without a region only the slots count.
int CDrawTechKLine::BarsNeeded() const {
    int longest = 0;
    const CKxBase* region = GetParent();
    if (region != nullptr) {
        for (const CKxBase* child : region->m_arrChildren) {
            const auto* figure = dynamic_cast<const CDrawTechKLine*>(child);
            if (figure != nullptr) longest = std::max(longest, figure->LongestParameter());
        }
    }
    return m_nPointCount + longest;
}

int CDrawTechKLine::LongestParameter() const {
    const CExpression* expression = m_pSeries != nullptr ? m_pSeries->GetExpression() : nullptr;
    const CFormulaMap* parameters = expression != nullptr ? expression->ParameterMap() : nullptr;
    if (parameters == nullptr) return 0;
    int longest = 0;
    for (CObject* object : parameters->Order()) {
        auto* value = dynamic_cast<CValue*>(object);
        const int parameter = value != nullptr ? TruncateFormulaValue(value->GetValue(nullptr)) : 0;
        // Parameters at or above the limit are left out, so one huge number can't inflate the bars
        // asked for.
        if (parameter < kLongestParameter) longest = std::max(longest, parameter);
    }
    return longest;
}

int CDrawTechKLine::HitTestBar(int x, int y, BOOL inside) {
    if (m_arrPoints.empty()) return -1;
    if (!inside) {
        if (!(m_fBarPitch > 0.0f)) return -1;
        // Half a pitch is added so that a bar owns the pixels on both sides of its centre. With
        // the first centre at 100, pitch 10 and first bar 20, x = 127 gives d = 32, 3.2 slots and
        // bar 23.
        const int d = static_cast<int>(x - FirstX() + m_fBarPitch * 0.5f);
        float slots = d / m_fBarPitch;
        if (d < 0) slots -= 1.0f;
        return static_cast<int>(slots + m_nFirstBar);
    }
    // In a time figure each point owns the pixels from its own x up to the next point, and the
    // last one those up to the draw area's right edge.
    if (IsTimeFigure()) {
        if (!m_rcDrawArea.PtInRect(CPoint(x, y))) return -1;
        float left = static_cast<float>(static_cast<int>(FirstX() - m_fBodyWidth * 0.5f));
        for (int i = 0; i < m_nPointCount; ++i) {
            const float right =
                i + 1 < m_nPointCount ? m_arrPoints[static_cast<std::size_t>(i) + 1].x : m_rcDrawArea.right;
            if (x >= left && x < right) return m_nFirstBar + i;
            left = right;
        }
        return -1;
    }
    const int index = FindPointAt(m_arrPoints, m_fBarPitch, x);
    if (index < 0) return -1;
    if (index >= m_nValueCount) return m_nValueCount - 1;
    return m_nFirstBar + index;
}

// The value is scaled over the full height of the draw area and measured up from its bottom: with
// an area from 100 to 300 and a range of 10 to 20, the value 15 lands at y = 200. An empty range
// gives (-1, -1).
CPoint CDrawTechKLine::DataToPoint(double bar, double value) {
    const double max = m_maxValue.value;
    const double min = m_minValue.value;
    if (max == min) return CPoint(-1, -1);
    const int offset = static_cast<int>(max - min) == 0
                           ? 0
                           : static_cast<int>((value - min) * (m_rcDrawArea.bottom - m_rcDrawArea.top) / (max - min));
    // The bars before the first shown one continue to the left at the
    // same pitch, so line tools stay lined up with the bars.
    const int x = m_arrPoints.empty()
                      ? -1
                      : static_cast<int>((static_cast<int>(bar) - m_nFirstBar) * m_fBarPitch + FirstX());
    return CPoint(x, m_rcDrawArea.bottom - offset);
}

void CDrawTechKLine::GetBarRect(int first, int last, RECT* rect) {
    if (!IsTimeFigure()) {
        CKxMinuteFigure::GetBarRect(first, last, rect);
        return;
    }
    *rect = m_rcDrawArea;
    // Without points the whole draw area is the answer.
    if (m_arrPoints.empty()) return;
    // The last bar is exclusive, so it steps back by one; the swap after it allows the two to come
    // in either order.
    if (last > 0) --last;
    if (first > last) std::swap(first, last);
    // m_nPointCount itself is a valid index, because the points end with one extra closing entry.
    first = std::clamp(first, 0, m_nPointCount);
    last = std::clamp(last, 0, m_nPointCount);
    rect->left = std::max(m_rcDrawArea.left, static_cast<LONG>(m_arrPoints[static_cast<std::size_t>(first)].x - 1));
    rect->right = std::min(m_rcDrawArea.right, static_cast<LONG>(m_arrPoints[static_cast<std::size_t>(last)].x + 1));
}

// Binary search, so the bars must be in ascending time order. Returns the matching bar, -2 without
// data, or -1 with nearest set to the last bar before the key. For times 10, 20, 30, key 25 leaves
// nearest at 1 and key 5 leaves it at -1. After an exact match nearest holds only a leftover of
// the search.
int CDrawTechKLine::FindBarByTime(std::uint32_t key, int* nearest) const {
    *nearest = -1;
    if (m_pDataBlock == nullptr || m_pDataBlock->working.empty()) return -2;
    const KLineArray& bars = m_pDataBlock->working;
    int lo = 0;
    int hi = static_cast<int>(bars.size()) - 1;
    while (lo <= hi) {
        const int middle = (lo + hi) / 2;
        const KLineRecord& bar = bars[static_cast<std::size_t>(middle)];
        if (IsBarKeyBelow(key, bar)) {
            hi = middle - 1;
            *nearest = hi;
        } else if (key != static_cast<std::uint32_t>(bar.time)) {
            *nearest = middle;
            lo = middle + 1;
        } else {
            return middle;
        }
    }
    return -1;
}

// Counts both end bars, and a key between two bars falls back to the earlier one: for times 10,
// 20, 30, the keys 15 to 30 count 3. The fromKey should not be the later of the two.
int CDrawTechKLine::CountBarsBetween(std::uint32_t fromKey, std::uint32_t toKey) {
    int nearest = -1;
    int last = FindBarByTime(toKey, &nearest);
    if (last == -2) return 0;
    if (last < 0) last = std::max(nearest, 0);
    int first = FindBarByTime(fromKey, &nearest);
    if (first < 0) first = nearest;
    // A start before the first bar has no bar to count from, so the result is 0.
    return first < 0 ? 0 : last - first + 1;
}
