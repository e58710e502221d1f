// The series object's work with its figure: calculation over the figure's
// bars, value ranges, the figure group's extremes, title, lines and hit
// tests.

#include <algorithm>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/figure/CAreaStatChart.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/CValue.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLines.h"
#include "formula/FormulaLineStyles.h"

namespace {

// The divisor of the first visible open without a stock.
constexpr int kNoStockPriceUnit = 1000;

// The data source a figure's block names is the current one while its
// series calculates, so two regions never read each other's bars.
class BlockSourceScope {
public:
    explicit BlockSourceScope(const CDrawTechKLine* figure) {
        const KLineDataBlock* block = figure != nullptr ? figure->GetDataBlock() : nullptr;
        if (block == nullptr || block->dataSource == nullptr) return;
        previous_ = GetFormulaDataSource();
        SetFormulaDataSource(block->dataSource);
        switched_ = true;
    }
    ~BlockSourceScope() {
        if (switched_) SetFormulaDataSource(previous_);
    }
    BlockSourceScope(const BlockSourceScope&) = delete;
    BlockSourceScope& operator=(const BlockSourceScope&) = delete;

private:
    CKxDataSource* previous_ = nullptr;
    // Kept apart from previous_, since the replaced source may itself be null and must then be put
    // back as null.
    bool switched_ = false;
};

// An extreme still at its start marker: its series has no value in range.
bool IsUnsetExtreme(double value, bool maximum) { return maximum ? value == kFormulaLowStart : !IsFormulaValid(value); }

double ExtremeOrZero(const FormulaValue& extreme, bool maximum) {
    return IsUnsetExtreme(extreme.value, maximum) ? 0.0 : extreme.value;
}

}  // namespace

CChartPainter* CTechAnalysisObj::OwnerPainter() const {
    return m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
}

// bars serves only to recognise the full-range call (null bars, 0 to 0), which passes without a
// range check; the values themselves come through the current data source. On the early returns
// status keeps the caller's value.
void CTechAnalysisObj::Calculate(const KLineRecord* bars, int from, int to, int* status, CDrawTechKLine* figure) {
    figure = FigureOr(figure);
    // Must follow the choice of figure, whose block names the source, and stay alive over the
    // rebinding and the line calculations; every return then restores the former source.
    const BlockSourceScope source(figure);
    if (m_bFullRange && bars == nullptr && from == 0 && to == 0) {
        m_nDrawnLines = 0;
    } else if (!IsRangeValid(from, to)) {
        return;
    }
    // A postponed binding is made up for first, because the symbols and lines paired below depend
    // on it.
    if (m_ref.TestFlags(kBindingPending) != 0) SetFormula(m_ref.formulaName, m_ref.Kind());
    const CFormulaMap* symbols = FindSymbols();
    if (symbols == nullptr || !HasOutputLines(*symbols)) {
        m_lines.clear();
        return;
    }
    bool geometry = false;
    const auto& order = symbols->Order();
    const std::size_t count = std::min(order.size(), m_lines.size());
    // The lines up to one that reads the geometry are computed together.
    std::vector<CValue*> pending;
    std::vector<FormulaLineResult*> targets;
    auto calculate = [&] {
        FormulaLines::Calculate(pending, targets, from, to);
        pending.clear();
        targets.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        auto* symbol = dynamic_cast<CValue*>(order[i]);
        FormulaLineResult& line = *m_lines[i];
        if (symbol == nullptr) continue;
        if ((line.word16 & kLineUsesGeometry) != 0) {
            // Earlier lines are calculated before the source gets the geometry, and the geometry
            // is in place before this line is. With lines A, B, G, C where G alone reads it, A and
            // B form one batch, G and C the next; under kGeometryOnly the only one queued is G.
            calculate();
            GiveGeometry(figure);
            geometry = true;
        } else if (status != nullptr && *status == kGeometryOnly) {
            continue;
        }
        if (!line.IsEmpty() || m_bFullRange) {
            pending.push_back(symbol);
            targets.push_back(&line);
        }
    }
    calculate();
    if (status != nullptr) *status = geometry ? kRepaintNeeded : 0;
}

// The data source learns the figure's drawing area and the bars it shows.
void CTechAnalysisObj::GiveGeometry(CDrawTechKLine* figure) {
    CKxDataSource* source = GetFormulaDataSource();
    if (figure == nullptr || source == nullptr) return;
    const CRect area = figure->GetPainter()->GetDrawArea();
    source->SetDrawArea(area.left, area.top, area.right, area.bottom, figure->GetFirstBar(), figure->GetEndIndex(), 0);
}

// Without reset the lines widen the extremes left by earlier calls, so a range can be gathered
// over several calls. With no bars the extremes are reset even if the range is then refused, so no
// old range survives.
void CTechAnalysisObj::ComputeRange(CDrawTechKLine* figure, int from, int to, int reset) {
    figure = FigureOr(figure);
    if (m_nBarCount == 0) ResetRange();
    if (!IsRangeValid(from, to)) return;
    m_nDrawnLines = 0;
    if (reset != 0) ResetRange();
    if (m_lines.empty()) return;
    if (CChartPainter* painter = figure != nullptr ? figure->GetPainter() : nullptr;
        painter != nullptr && !painter->GetAxisValues().empty()) {
        // The painter's axis values replace whatever was gathered, even without reset, and the
        // lines may still widen them: values 0 and 100 with a line from 20 to 110 give 0 to 110.
        ResetRange();
        for (double value : painter->GetAxisValues()) Widen(value, value);
    }
    for (const auto& line : m_lines) {
        if (line->IsEmpty() || line->TestStyle(kLineStyleDrawn) == 0 || line->TestStyle(kLineNotRanged) != 0) continue;
        // Counts only the lines that take part in the range; MakeLineRequest passes the count on
        // as groups for full-range formulas.
        ++m_nDrawnLines;
        RangeOfLine(*line, from, to);
        Widen(line->minimum.value, line->maximum.value);
    }
    if (figure != nullptr) MarkPoints(figure, figure->GetFirstBar(), figure->GetEndIndex());
}

// A constant line over the first bar alone still spans a range that holds
// 0 and its value.
void CTechAnalysisObj::RangeOfLine(FormulaLineResult& line, int from, int to) {
    line.ResetExtremes();
    double minimum = line.minimum.value;
    line.maximum = CKxMinuteFigure::GetMaxMinValue(line.values, from, to, line.maximum.value, &minimum);
    line.minimum.value = minimum;
    // When to is 1, a value of 5 gives 0 to 5, 0 gives -1 to 1, and -3 gives -3 to 0. Over more
    // bars a flat line keeps equal extremes.
    if (to != 1 || line.maximum.value != line.minimum.value) return;
    const double value = line.maximum.value;
    if (value > 0) {
        line.minimum.value = 0;
    } else if (value == 0) {
        line.maximum.value = 1;
        line.minimum.value = -1;
    } else {
        line.maximum.value = 0;
    }
}

double CTechAnalysisObj::GetMinValue() const { return GroupExtreme(false); }

double CTechAnalysisObj::GetMaxValue() const { return GroupExtreme(true); }

BOOL CTechAnalysisObj::IsOnMainChart() const {
    const CExpression* expression = GetExpression();
    return expression != nullptr && expression->TestFlags(kFormulaOnMainChart) != 0 ? TRUE : FALSE;
}

// K-line members count in the price unit of their figure, members drawn
// on the main chart as they are; the others of the group are passed over.
double CTechAnalysisObj::GroupExtreme(bool maximum) const {
    const FormulaValue& own = maximum ? m_maximum : m_minimum;
    CChartPainter* painter = OwnerPainter();
    const CFigureGroup* group = painter != nullptr ? painter->FindFigureGroup(m_pOwner) : nullptr;
    if (group == nullptr || group->GetMemberIds().size() <= 1) return ExtremeOrZero(own, maximum);
    // A series in a scale of its own cannot be compared with prices, so it answers with its own
    // extreme.
    if (!IsKLine() && !IsOnMainChart()) return own.value;
    double extreme = maximum ? kFormulaLowStart : kFormulaInvalid;
    for (std::size_t i = 0; i < group->GetMemberIds().size(); ++i) {
        const auto* member = dynamic_cast<const CDrawTechKLine*>(group->GetMember(static_cast<short>(i)));
        const CTechAnalysisObj* series = member != nullptr ? member->GetSeries() : nullptr;
        if (series == nullptr) continue;
        double value = (maximum ? series->m_maximum : series->m_minimum).value;
        // Scaled by a unit, an empty member's marker would read as a price.
        if (IsUnsetExtreme(value, maximum)) continue;
        if (series->IsKLine()) {
            value /= member->UnitOrOne();
        } else if (!series->IsOnMainChart()) {
            continue;
        }
        extreme = maximum ? std::max(extreme, value) : std::min(extreme, value);
    }
    if (IsUnsetExtreme(extreme, maximum)) return 0.0;
    return IsKLine() && m_pOwner != nullptr ? extreme * m_pOwner->UnitOrOne() : extreme;
}

double CTechAnalysisObj::GetPercentMin(CDrawTechKLine* figure, double percent) const {
    return PercentExtreme(figure, percent, false);
}

double CTechAnalysisObj::GetPercentMax(CDrawTechKLine* figure, double percent) const {
    return PercentExtreme(figure, percent, true);
}

// The percent is applied to the first visible open: for an open stored as 12000 at unit 1000, 5
// percent gives a K-line series 12600 and the others 12.6. Outside the painter's first group the
// maximum is the group extreme instead, while the minimum still follows the percent.
double CTechAnalysisObj::PercentExtreme(CDrawTechKLine* figure, double percent, bool maximum) const {
    figure = FigureOr(figure);
    CChartPainter* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    if (painter == nullptr || painter->HasFlags(CChartPainter::kValueLabels) || (maximum && !painter->IsInFirstGroup())) {
        return GroupExtreme(maximum);
    }
    double base = figure->GetFirstVisibleOpen();
    if (!IsKLine()) {
        const CStockInfo* stock = figure->GetStockInfo();
        base /= stock != nullptr ? GetPriceUnit(&stock->code) : kNoStockPriceUnit;
    }
    return base * (percent * 0.01 + 1);
}

int CTechAnalysisObj::DrawTitle(CDC* dc, CDrawTechKLine* figure, int cursorBar, int decimals, BOOL highlighted,
                                int xOffset) {
    // Unlike in Calculate and ComputeRange, a null figure does not fall back to the owner.
    if (figure == nullptr) return 0;
    // The mark has to be in the reference before the title is drawn, since the painter learns of
    // it only through m_ref.
    if (highlighted) {
        m_ref.SetFlagBits(kTitleHighlighted);
    } else {
        m_ref.ClearFlagBits(kTitleHighlighted);
    }
    CChartPainter* painter = figure->GetPainter();
    const std::vector<const FormulaLineResult*> lines = GetLines();
    painter->BeginPaint(dc);
    const int end = painter->DrawFigureTitle(figure, m_ref, DrawsLines() ? &lines : nullptr, cursorBar, decimals, 3,
                                             m_nSelected != 0 ? kSelectedStyle : 0, GetKind(), xOffset);
    painter->EndPaint();
    return end;
}
