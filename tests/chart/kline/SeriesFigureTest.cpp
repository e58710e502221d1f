/*
 * Tests how an indicator series and the figure that owns it work together: passing on reference
 * values, drawing the title and lines, hit testing, and finding the value range, alone or shared
 * within a group. A formula is registered by name, bound to a series whose owner is already set,
 * then given a data count, calculated over the bars and ranged, since each step uses the result of
 * the one before. Drawing goes to a recording device, so the tests check the recorded texts and
 * lines instead of pixels. Group tests also place figures under a region object and hand the group
 * list to each painter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/figure/CAreaStatChart.h"
#include "formula/CExpression.h"
#include "formula/FormulaLineStyles.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace {

const RECT kFigureRect{0, 0, 400, 200};
const RECT kNoMargins{0, 0, 0, 0};

// A bar figure showing bars the test gives it.
class BarFigure : public CDrawTechKLine {
public:
    BarFigure() : CDrawTechKLine(kFigureRect, kNoMargins, 0, 4) {}
    // The view is built from the address of the caller's vector, so pass one that outlives the
    // figure. The value count must match the bars, and both are set before the axis positions are
    // recalculated.
    void SetBars(const std::vector<KLineRecord>& bars) {
        m_bars = KLineBarView(&bars, static_cast<int>(bars.size()));
        m_nValueCount = static_cast<int>(bars.size());
        RecalAxisScalePos();
    }
    void SetUnit(int unit) { m_nPeriodCode = unit; }
};

// A bar figure without a series of its own, and series the tests own
// that name it as their owner.
class SeriesFigureTest : public SeriesTest {
protected:
    CDrawTechKLine& MakeFigure() {
        // Each figure is held through a pointer, so a reference returned earlier stays valid when
        // the vector grows.
        figures_.push_back(std::make_unique<CDrawTechKLine>(kFigureRect, kNoMargins, 0, 4));
        return *figures_.back();
    }
    // A figure owning the series of the formula.
    CDrawTechKLine& MakeFigure(const char* formula) {
        figures_.push_back(std::make_unique<CDrawTechKLine>(kFigureRect, kNoMargins, formula, 4, nullptr, nullptr));
        return *figures_.back();
    }
    std::unique_ptr<CTechAnalysisObj> OwnedSeries(CDrawTechKLine& figure, const char* name) {
        // The owner is set before the formula because SetFormula passes reference values on to the
        // owner's painter. The formula must already be registered under this name. The check is an
        // EXPECT since a gtest ASSERT cannot be used in a function that returns a value.
        auto series = CreateSeriesObject(name, FALSE);
        series->SetOwner(&figure);
        EXPECT_EQ(series->SetFormula(name, 1), 1) << name;
        return series;
    }
    // The series of the formula calculated over the six bars and ranged.
    std::unique_ptr<CTechAnalysisObj> CalculatedSeries(CDrawTechKLine& figure, const char* name) {
        // The data count of 6 matches the end passed to Calculate and ComputeRange. Ranging comes
        // last because it reads the calculated values.
        auto series = OwnedSeries(figure, name);
        series->SetDataCount(6);
        series->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
        series->ComputeRange(&figure, 0, 6, 1);
        return series;
    }

    // Destroyed with the fixture, after the test body's locals, so a series held in a test never
    // outlives the figure it names as owner.
    std::vector<std::unique_ptr<CDrawTechKLine>> figures_;
};

TEST_F(SeriesFigureTest, AReferenceLineFormulaGivesThePainterReferenceValues) {
    AddFormula("REF", 1, "REFLINE:20,80;A:C;");
    CDrawTechKLine& figure = MakeFigure();
    figure.GetPainter()->AddAxisValue(50, FALSE);
    auto series = OwnedSeries(figure, "REF");
    EXPECT_EQ(figure.GetPainter()->GetAxisValues(), (std::vector<double>{20, 80})) << "the old value cleared";
    ASSERT_EQ(series->GetLineCount(), 2);
    EXPECT_EQ(series->GetLine(0)->TestStyle(kLineStyleDrawn), 0U);

    // The reference values take part in the range.
    series->SetDataCount(6);
    series->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
    series->ComputeRange(&figure, 0, 6, 1);
    // The closes run from 10 to 15 and the reference values are 20 and 80, so the minimum comes
    // from the closes and the maximum from the reference values.
    EXPECT_EQ(series->GetMinimum().value, 10.0);
    EXPECT_EQ(series->GetMaximum().value, 80.0);
    EXPECT_EQ(series->GetDrawnLineCount(), 1);

    // On the main chart (formula flag 8) no reference lines.
    AddFormula("MAINREF", 1, "REFLINE:20,80;", {}, 0, CTechAnalysisObj::kFormulaOnMainChart);
    CDrawTechKLine& main = MakeFigure();
    // The returned series is destroyed at the end of this statement. By then SetFormula has run,
    // which is the step that would have filled the painter's axis values.
    OwnedSeries(main, "MAINREF");
    EXPECT_TRUE(main.GetPainter()->GetAxisValues().empty());
}

TEST_F(SeriesFigureTest, TheTitleNamesTheFormulaAndItsParameters) {
    AddFormula("MTM", 1, "MTM:C-REF(C,N);", {{"N", 12}});
    CDrawTechKLine& figure = MakeFigure();
    auto series = OwnedSeries(figure, "MTM");
    plat::RecordingDC dc(400, 200);
    EXPECT_GT(series->DrawTitle(&dc, &figure, -1, 2, TRUE, 0), 0);
    EXPECT_NE(series->m_ref.TestFlags(CTechAnalysisObj::kTitleHighlighted), 0);
    std::vector<std::string> texts;
    for (const auto& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    // Name, parameters and line label are separate texts, and "(12)" is the value of N. They are
    // collected before the title is drawn a second time.
    EXPECT_EQ(texts, (std::vector<std::string>{"MTM", "(12)", "MTM:"}));
    series->DrawTitle(&dc, &figure, -1, 2, FALSE, 0);
    EXPECT_EQ(series->m_ref.TestFlags(CTechAnalysisObj::kTitleHighlighted), 0);
    EXPECT_EQ(series->DrawTitle(&dc, nullptr, -1, 2, TRUE, 0), 0);
}

TEST_F(SeriesFigureTest, GeometryLinesAloneAreRecalculatedForAStatusOfOne) {
    AddFormula("GEO", 1, "A:C;B:C*2,-1,-1,-1,-1,1;");
    CDrawTechKLine& figure = MakeFigure();
    auto series = OwnedSeries(figure, "GEO");
    series->SetDataCount(6);
    // The status goes both ways: on entry it limits the calculation, on return it tells that a
    // repaint is needed. Line A is skipped and keeps the invalid value, while B gets 10 * 2 = 20
    // for the first bar.
    int status = CTechAnalysisObj::kGeometryOnly;
    series->Calculate(Bars().data(), 0, 6, &status, nullptr);
    EXPECT_EQ(status, CTechAnalysisObj::kRepaintNeeded);
    EXPECT_EQ(series->GetLine(0)->values[0], kFormulaInvalid);
    EXPECT_EQ(series->GetLine(1)->values[0], 20.0);
}

TEST_F(SeriesFigureTest, SeriesOnTheMainChartShareTheirGroupsExtremes) {
    AddFormula("LOW", 1, "A:C;", {}, 0, CTechAnalysisObj::kFormulaOnMainChart);
    AddFormula("HIGH", 1, "A:C*3;", {}, 0, CTechAnalysisObj::kFormulaOnMainChart);
    AddFormula("OWN", 1, "A:C*2;");
    CDrawTechKLine& low = MakeFigure("LOW");
    CDrawTechKLine& high = MakeFigure("HIGH");
    CDrawTechKLine& own = MakeFigure("OWN");
    CKxDrawObj region;
    region.m_arrChildren = {&low, &high, &own};
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(kFigureRect, nullptr, &region));
    std::vector<CTechAnalysisObj*> series;
    // All members are ranged before any extreme is read, as a member's result depends on the
    // others. LOW spans 10 to 15 and HIGH 30 to 45, so together they give 10 to 45; OWN lacks the
    // main chart flag and keeps 20 to 30.
    for (CDrawTechKLine* figure : {&low, &high, &own}) {
        groups.front()->AddMember(figure->GetId(), FALSE);
        figure->GetPainter()->SetFigureLists(nullptr, &groups);
        series.push_back(figure->GetSeries());
        series.back()->SetDataCount(6);
        series.back()->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
        series.back()->ComputeRange(figure, 0, 6, 1);
    }
    EXPECT_EQ(series[0]->GetMaxValue(), 45.0) << "the highest member on the main chart";
    EXPECT_EQ(series[0]->GetMinValue(), 10.0);
    EXPECT_EQ(series[2]->GetMaxValue(), 30.0) << "its own";
    EXPECT_EQ(series[2]->GetMinValue(), 20.0);

    // Alone, an absent extreme reads 0.
    CTechAnalysisObj alone;
    EXPECT_EQ(alone.GetMaxValue(), 0.0);
    EXPECT_EQ(alone.GetMinValue(), 0.0);
}

// Empty members, a K-line in thousandths among them, leave the group's
// axis empty rather than spanning their unset extremes.
TEST_F(SeriesFigureTest, EmptyMembersLeaveTheGroupsAxisEmpty) {
    AddFormula("LOW", 1, "A:C;", {}, 0, CTechAnalysisObj::kFormulaOnMainChart);
    BarFigure bars;
    bars.SetUnit(1000);
    bars.ReplaceSeries(std::make_unique<CTechAnalysisKLine>(), nullptr);
    CDrawTechKLine& line = MakeFigure("LOW");
    CKxDrawObj region;
    region.m_arrChildren = {&bars, &line};
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(kFigureRect, nullptr, &region));
    // The cast gives both list elements the same pointer type, which a braced list in a
    // range-based for requires.
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(&bars), &line}) {
        groups.front()->AddMember(figure->GetId(), FALSE);
        figure->GetPainter()->SetFigureLists(nullptr, &groups);
        figure->GetSeries()->ComputeRange(figure, 0, 0, 1);
    }
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(&bars), &line}) {
        EXPECT_EQ(figure->GetMaxValue().value, 0.0) << figure->GetSeries()->m_ref.formulaName.GetString();
        EXPECT_EQ(figure->GetMinValue().value, 0.0) << figure->GetSeries()->m_ref.formulaName.GetString();
    }
}

TEST_F(SeriesFigureTest, TheMainChartsRangeHasMarginsAndMarksTheExtremeBars) {
    BarFigure figure;
    figure.SetBars(Bars());
    CTechAnalysisKLine kline;
    kline.SetOwner(&figure);
    kline.SetDataCount(6);
    // Highs 1200 to 1700, lows 800 to 1300 (hundredths).
    kline.ComputeRange(nullptr, 0, 6, CTechAnalysisKLine::kMarkRange);
    // The top margin is 5% of the bars' span: 1700 + 900 * 0.05 = 1745. The bottom margin is then
    // taken from the widened span: 800 - 945 * 0.05 = 752.75. The marked high point keeps the
    // bar's own 1700.
    EXPECT_DOUBLE_EQ(kline.GetMaximum().value, 1745.0);
    EXPECT_DOUBLE_EQ(kline.GetMinimum().value, 800 - (1745.0 - 800) * 0.05);
    EXPECT_EQ(kline.GetHighPoint()->index, 5);
    EXPECT_EQ(kline.GetHighPoint()->value.value, 1700.0);
    EXPECT_EQ(kline.GetLowPoint()->index, 0);
    kline.ComputeRange(nullptr, 2, 9, 0);
    EXPECT_DOUBLE_EQ(kline.GetMaximum().value, 1745.0) << "a range past the bars is ignored";
    kline.SetDataCount(0);
    kline.ComputeRange(nullptr, 0, 0, 1);
    EXPECT_EQ(kline.GetMaximum().value, kFormulaLowStart) << "no bars: no range";
}

TEST_F(SeriesFigureTest, LinesAreDrawnAndHitThroughTheFigure) {
    AddFormula("M", 1, "A:C;B:C*2,0;");
    AddFormula("PICK", 2, "A:C;");
    BarFigure figure;
    figure.SetBars(Bars());
    auto series = CalculatedSeries(figure, "M");
    series->SetPainterRange(figure.GetPainter(), 10, 15, -1, -1, 1, 2, -1);

    plat::RecordingDC dc(400, 200);
    series->Draw(&dc, &figure, 0, 7);
    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::Line).empty()) << "past the bars";
    series->Draw(&dc, &figure, 0, 6);
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    // Six points are joined by five segments, so the second segment starts at the point of bar 1,
    // which the hit test below uses.
    ASSERT_EQ(lines.size(), 5U) << "line A only: B is not drawn";

    CTechAnalysisObj::Hit hit;
    const POINT start = lines[1].points[0];
    EXPECT_EQ(series->HitTest(&figure, start.x, start.y, 0, 6, CTechAnalysisObj::kHitRecord, &hit), 1);
    EXPECT_EQ(hit.line, series->GetLine(0));
    // Row 199 is the bottom of the 200 high figure, away from the line at that x. The next check
    // uses a point on the line but a range past the six bars, which also gives -1.
    EXPECT_EQ(series->HitTest(&figure, start.x, 199, 0, 6, 0, nullptr), -1);
    EXPECT_EQ(series->HitTest(&figure, start.x, start.y, 0, 7, 0, nullptr), -1);

    // A screening series draws no lines of its own.
    auto pick = CreateSeriesObject(nullptr, FALSE);
    pick->SetOwner(&figure);
    // CalculatedSeries is not used because it binds formulas with kind 1. The formula text is the
    // same as line A's, so the missing lines come from kind 2.
    ASSERT_EQ(pick->SetFormula("PICK", 2), 1);
    pick->SetDataCount(6);
    pick->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
    plat::RecordingDC other(400, 200);
    pick->Draw(&other, &figure, 0, 6);
    EXPECT_TRUE(other.RecordsOf(plat::DrawOp::Line).empty());
}

TEST_F(SeriesFigureTest, PercentScaleExtremesStartFromTheFirstOpenShown) {
    AddFormula("M", 1, "A:C;");
    BarFigure figure;
    figure.SetBars(Bars());
    auto series = CalculatedSeries(figure, "M");
    CTechAnalysisKLine kline;
    kline.SetOwner(&figure);
    // The first open is 900 hundredths; without a stock an indicator
    // divides it by 1000.
    EXPECT_DOUBLE_EQ(series->GetPercentMin(&figure, -10), 0.9 * 0.9);
    // The K-line has no data count and no range of its own here: the result comes from the
    // figure's bars and stays in hundredths, 900 * 1.1 = 990. The indicator above gives 0.9 * 0.9
    // = 0.81.
    EXPECT_DOUBLE_EQ(kline.GetPercentMin(&figure, 10), 900 * 1.1);
    EXPECT_EQ(series->GetPercentMax(&figure, 10), 15.0) << "not in the first group: the own maximum";
    // Set last because the flag changes what GetPercentMin returns: the series' own minimum of 10
    // replaces the value derived from the first open.
    figure.GetPainter()->AddFlags(CChartPainter::kValueLabels);
    EXPECT_EQ(series->GetPercentMin(&figure, -10), 10.0) << "own price scale";
}

}  // namespace
