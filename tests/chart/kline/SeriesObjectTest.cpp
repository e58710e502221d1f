/*
 * Tests the series objects behind the chart's figures, from their creation by name to the texts
 * they write. Most tests file a formula with AddFormula, bind a series to it, size the series with
 * SetDataCount, calculate over a half-open range of bars and then read lines, range or texts; that
 * order matters, since the lines need their size before values go in. The fixture's bars close at
 * 10 to 15, so the expected numbers can be worked out by hand. The native MIKE series at the end
 * runs on its own bars and needs no formula.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/CTechAnalysisMIKE.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "formula/FormulaLineStyles.h"
#include "disk/files/KLineRecord.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CRuntimeClass.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace {

COLORREF IndicatorColour(int n) { return GetPublicData()->GetIndicatorLineColor(n)->GetColor(); }

// A series bound to the formula of that name, kind 1.
std::unique_ptr<CTechAnalysisObj> BoundSeries(const char* name) {
    auto series = CreateSeriesObject(nullptr, FALSE);
    // A failed binding is only reported; the caller still gets the series, without lines.
    EXPECT_EQ(series->SetFormula(name, 1), 1) << name;
    return series;
}

TEST_F(SeriesTest, SeriesObjectsAreMadeByChartTypeName) {
    // A strict request refuses a name that is no chart type, while a loose one falls back to an
    // indicator series: MACD gives null with TRUE and a series with FALSE. No name at all gives an
    // indicator series even when strict.
    const struct {
        const char* name;
        BOOL strict;
        bool made;
        int chartType;  // 0: an indicator series
    } cases[] = {
        {"close", TRUE, true, CTechAnalysisKLine::kCloseLineChart},
        {"KLINE", TRUE, true, CTechAnalysisKLine::kKLineChart},
        {"Cndeqv", FALSE, true, CTechAnalysisKLine::kCompressedChart},
        {"NewPrice", TRUE, true, CTechAnalysisKLine::kNewPriceChart},
        {"MACD", TRUE, false, 0},
        {"MACD", FALSE, true, 0},
        {nullptr, TRUE, true, 0},
    };
    for (const auto& c : cases) {
        const std::string label = c.name != nullptr ? c.name : "(none)";
        auto series = CreateSeriesObject(c.name, c.strict);
        ASSERT_EQ(series != nullptr, c.made) << label;
        if (!c.made) continue;
        EXPECT_EQ(series->IsKLine() != 0, c.chartType != 0) << label;
        EXPECT_EQ(series->GetChartType(), c.chartType) << label;
        EXPECT_EQ(series->GetRowCount(), 3) << label;
    }
    CTechAnalysisKLine kline;
    EXPECT_EQ(kline.m_ref.formulaName, CString("KLINE"));
    kline.SetChartType(CTechAnalysisKLine::kTowerChart);
    EXPECT_TRUE(kline.IsChartType(-1));
    EXPECT_TRUE(kline.IsChartType(CTechAnalysisKLine::kTowerChart));
    EXPECT_FALSE(kline.IsChartType(CTechAnalysisKLine::kKLineChart));
}

TEST_F(SeriesTest, BindingGivesOneLinePerSymbolStyledByItsArguments) {
    // The arguments after an expression are, in order, style, colour, pen style, pen width and the
    // line's word. 3145729 is 0x300001, and 65280 is 0x00FF00, green in a COLORREF.
    AddFormula("M", 1, "X:=C;A:C,-1,255,7,12;B:X*2;D:C,3145729,65280,2,3,1;", {{"N", 12}, {"M", 26.5}});
    // The lookup ignores case: "m" finds M, and secondText takes the name as it is filed.
    auto series = BoundSeries("m");
    EXPECT_EQ(series->GetKind(), 1);
    EXPECT_EQ(series->m_ref.Kind(), 1);
    EXPECT_EQ(series->m_ref.secondText, CString("M"));
    EXPECT_NE(series->m_ref.TestFlags(CTechAnalysisObj::kSecondTextValid), 0);
    EXPECT_EQ(series->m_ref.thirdText, CString("(12,26.5)"));
    EXPECT_EQ(series->m_ref.style.GetColor(), GetPublicData()->GetColorItem(4)->GetInverseColor());
    // The variable X counts as a line and takes index 0, so the outputs start at 1.
    ASSERT_EQ(series->GetLineCount(), 4);

    const FormulaLineResult& variable = *series->GetLine(0);
    EXPECT_EQ(variable.TestStyle(kLineStyleDrawn), 0U);
    // -1 keeps the style, 255 is the colour, 7 and 12 are out of range.
    const FormulaLineResult& a = *series->GetLine(1);
    EXPECT_EQ(a.name, CString("A"));
    EXPECT_EQ(a.styleFlags, kLineStyleDrawn);
    EXPECT_EQ(a.lineStyle.GetColor(), 255U);
    EXPECT_EQ(a.lineStyle.penStyle, 0);
    EXPECT_EQ(a.lineStyle.penWidth, 0);
    // Without arguments: the first indicator colour.
    const FormulaLineResult& b = *series->GetLine(2);
    EXPECT_EQ(b.name, CString("B"));
    EXPECT_EQ(b.styleFlags, kLineStyleDrawn);
    // B is the third line but takes colour 0: neither the variable nor a line with its own colour
    // uses up a default one.
    EXPECT_EQ(b.lineStyle.GetColor(), IndicatorColour(0));
    // A style with the no-draw bit loses the drawn bit; the fifth
    // argument is the line's word.
    const FormulaLineResult& d = *series->GetLine(3);
    // 0x300001 comes out without bit 0x200000; the other bits given are kept.
    EXPECT_EQ(d.styleFlags, 0x100001U);
    EXPECT_EQ(d.lineStyle.GetColor(), 0x00FF00U);
    EXPECT_EQ(d.lineStyle.penStyle, 2);
    EXPECT_EQ(d.lineStyle.penWidth, 3);
    EXPECT_EQ(d.word16, 1);
    EXPECT_EQ(series->GetLine(4), nullptr);
    EXPECT_EQ(series->GetLine(-1), nullptr);
}

// Keywords set what they name wherever they stand; plain values keep
// their places (above).
TEST_F(SeriesTest, KeywordsAfterALineSetTheirOwnAttributeWhereverTheyStand) {
    // Only A, D and F leave their colour open, so they take the default colours 0, 1 and 2 in
    // turn. A thickness alone keeps the drawn style, whereas a style keyword replaces it. COLORRED
    // is 0x0000FF because a COLORREF holds red in its lowest byte.
    AddFormula("K", 1,
               "A:C,LINETHICK3;B:C,COLORRED,LINETHICK2;D:C,LINETHICK2,DOTLINE;E:C,DOTLINE,COLORRED;"
               "F:C,CIRCLEDOT,-1,2;G:C,NODRAW,COLORBLUE;");
    auto series = BoundSeries("K");
    const struct {
        const char* line;
        std::uint32_t style;
        COLORREF colour;
        int width;
    } cases[] = {
        // Without a colour the line takes the next default colour.
        {"A", kLineStyleDrawn, IndicatorColour(0), 3},
        {"B", kLineStyleDrawn, 0x0000FF, 2},
        {"D", kLineStyleDotLine, IndicatorColour(1), 2},
        {"E", kLineStyleDotLine, 0x0000FF, 0},
        // -1 in the colour's place takes a default colour; 2 is the pen
        // style.
        {"F", kLineStyleCircleDot, IndicatorColour(2), 0},
        {"G", kLineStyleNoDraw, 0xFF0000, 0},
    };
    ASSERT_EQ(series->GetLineCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const FormulaLineResult& line = *series->GetLine(i);
        EXPECT_EQ(line.name, CString(cases[i].line));
        EXPECT_EQ(line.styleFlags, cases[i].style) << cases[i].line;
        EXPECT_EQ(line.lineStyle.GetColor(), cases[i].colour) << cases[i].line;
        EXPECT_EQ(line.lineStyle.penWidth, cases[i].width) << cases[i].line;
    }
    EXPECT_EQ(series->GetLine(4)->lineStyle.penStyle, 2);
}

TEST_F(SeriesTest, LinesBeyondTheSettingsColoursGetRandomColours) {
    std::string source;
    for (int i = 1; i <= 25; ++i) source += "L" + std::to_string(i) + ":C+" + std::to_string(i) + ";";
    AddFormula("MANY", 1, source.c_str());
    auto series = BoundSeries("MANY");
    ASSERT_EQ(series->GetLineCount(), 25);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(series->GetLine(i)->lineStyle.GetColor(), IndicatorColour(i)) << i;
    for (int i = 23; i < 25; ++i) {
        EXPECT_EQ(series->GetLine(i)->lineStyle.penStyle, 0) << i;
        EXPECT_EQ(series->GetLine(i)->lineStyle.GetColor() & ~0xFFFFFFU, 0U) << i;
    }
}

TEST_F(SeriesTest, BindingRefusesBadRequestsAndDefersAnotherFormula) {
    AddFormula("M", 1, "A:C;B:C*2;");
    AddFormula("N", 1, "A:O;");
    AddFormula("VARS", 1, "X:=C;");
    // One object takes three refused requests in a row. It has no lines afterwards but keeps the
    // last name asked for, so formulaName alone does not tell that a series is bound.
    CTechAnalysisObj series;
    EXPECT_EQ(series.SetFormula("", 1), 0);
    EXPECT_EQ(series.SetFormula("M", 3), 0);
    EXPECT_EQ(series.SetFormula("VARS", 1), 0) << "no output line";
    EXPECT_EQ(series.GetLineCount(), 0);
    EXPECT_EQ(series.m_ref.formulaName, CString("VARS"));

    CTechAnalysisObj other;
    EXPECT_EQ(other.SetFormula("NOPE", 1), 0);
    EXPECT_EQ(other.m_ref.formulaName, CString("NOPE"));

    CTechAnalysisObj bound;
    ASSERT_EQ(bound.SetFormula("M", 1), 1);
    EXPECT_EQ(bound.GetExpression()->GetName(), CString("M"));
    // A bound series accepts another formula with 1 but only marks it pending: M's two lines stay
    // until Calculate binds N and leaves one.
    ASSERT_EQ(bound.SetFormula("N", 1), 1);
    EXPECT_NE(bound.m_ref.TestFlags(CTechAnalysisObj::kBindingPending), 0);
    EXPECT_EQ(bound.GetLineCount(), 2) << "bound at the next calculation";
    bound.SetDataCount(static_cast<int>(Bars().size()));
    bound.Calculate(Bars().data(), 0, 6, nullptr, nullptr);
    EXPECT_EQ(bound.m_ref.TestFlags(CTechAnalysisObj::kBindingPending), 0);
    ASSERT_EQ(bound.GetLineCount(), 1);
    // The first bar closes at 10 and opens 1 below.
    EXPECT_EQ(bound.GetLine(0)->values[0], 9.0) << "the open of the first bar";
}

TEST_F(SeriesTest, SizingFollowsTheFormulaOrKeepsTheLines) {
    AddFormula("M", 1, "A:C;B:C*2;");
    auto series = BoundSeries("M");
    // The lines are sized together with the series, and a negative count is taken as 0. A K-line
    // series has no formula lines, yet keeps its count.
    series->SetDataCount(6);
    EXPECT_EQ(series->GetDataCount(), 6);
    EXPECT_EQ(series->GetLine(1)->Count(), 6);
    series->SetDataCount(-3);
    EXPECT_EQ(series->GetDataCount(), 0);

    CTechAnalysisKLine kline;
    kline.SetDataCount(40);
    EXPECT_EQ(kline.GetDataCount(), 40);
    EXPECT_EQ(kline.GetLineCount(), 0);
}

TEST_F(SeriesTest, CalculationFillsTheLinesOverTheRange) {
    AddFormula("M", 1, "A:C;B:C*2;");
    auto series = BoundSeries("M");
    series->SetDataCount(6);
    // The end is exclusive, so 0 to 7 asks for a seventh bar that is not there. The call is
    // dropped whole, not cut to the six bars.
    series->Calculate(Bars().data(), 0, 7, nullptr, nullptr);
    EXPECT_EQ(series->GetLine(0)->values[0], kFormulaInvalid) << "a range past the bars is ignored";
    series->Calculate(Bars().data(), 2, 6, nullptr, nullptr);
    // Bar 1 lies before the range and keeps its invalid value; bar 5 closes at 15, so B is 30.
    EXPECT_EQ(series->GetLine(0)->values[1], kFormulaInvalid);
    EXPECT_EQ(series->GetLine(0)->values[2], 12.0);
    EXPECT_EQ(series->GetLine(1)->values[5], 30.0);

    // A status preset to 1 calculates only the lines drawn from the
    // figure's geometry: none here.
    int status = CTechAnalysisObj::kGeometryOnly;
    series->Calculate(Bars().data(), 0, 6, &status, nullptr);
    EXPECT_EQ(status, 0);
    // Bar 0 was in no range calculated so far; its value is still invalid, which shows that the
    // formula was not run.
    EXPECT_EQ(series->GetLine(0)->values[0], kFormulaInvalid);
}

TEST_F(SeriesTest, RangeOfConstantLinesEndingAtTheFirstBar) {
    // A flat line would give a range without height, so zero is taken in: 5 gives 0 to 5 and -5
    // gives -5 to 0. A line at zero itself gets -1 to 1.
    const struct {
        const char* source;
        double minimum;
        double maximum;
    } cases[] = {{"A:5;", 0, 5}, {"A:0;", -1, 1}, {"A:0-5;", -5, 0}};
    for (const auto& c : cases) {
        // K is filed anew in each round. The series of the round before is already gone by then,
        // so nothing is bound to the expression that is replaced.
        AddFormula("K", 1, c.source);
        auto series = BoundSeries("K");
        series->SetDataCount(6);
        series->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
        series->ComputeRange(nullptr, 0, 1, 1);
        EXPECT_EQ(series->GetMinimum().value, c.minimum) << c.source;
        EXPECT_EQ(series->GetMaximum().value, c.maximum) << c.source;
        EXPECT_EQ(series->GetDrawnLineCount(), 1);
    }
}

TEST_F(SeriesTest, RangeCoversTheDrawnLinesAndResetsWithoutBars) {
    AddFormula("M", 1, "X:=C*100;A:C;B:C*2;");
    auto series = BoundSeries("M");
    series->SetDataCount(6);
    series->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
    // Bars 1 and 2 close at 11 and 12, so A gives 11 and 12 and B gives 22 and 24. X would reach
    // 1200 but is not drawn, and is left out of both the range and the count of drawn lines.
    series->ComputeRange(nullptr, 1, 3, 1);
    EXPECT_EQ(series->GetMinimum().value, 11.0);
    EXPECT_EQ(series->GetMaximum().value, 24.0);
    EXPECT_EQ(series->GetDrawnLineCount(), 2);
    series->ComputeRange(nullptr, 4, 9, 1);
    EXPECT_EQ(series->GetMaximum().value, 24.0) << "a range past the bars changes nothing";
    series->SetDataCount(0);
    series->ComputeRange(nullptr, 0, 1, 1);
    EXPECT_EQ(series->GetMaximum().value, kFormulaLowStart);
    EXPECT_EQ(series->GetMinimum().value, kFormulaInvalid);
}

TEST_F(SeriesTest, TextsNameTheLinesAndWriteEveryValidValue) {
    // The third line has no name of its own, so its title is the formula's name alone. Titles and
    // values both end with the separator, the last one too.
    AddFormula("M", 1, "A:C;B:REF(C,2);C;");
    auto series = BoundSeries("M");
    EXPECT_EQ(series->GetColumnTitles("\t"), CString("M.A\tM.B\tM\t"));
    series->SetDataCount(6);
    series->Calculate(Bars().data(), 0, 6, nullptr, nullptr);
    // The range of the bars shown does not cut the values of the others.
    series->ComputeRange(nullptr, 2, 4, 1);
    // REF(C,2) has no value at bar 1: its field stays empty but keeps its separator, so the
    // columns still match the titles. At bar 5 it gives 13, the close of bar 3.
    EXPECT_EQ(series->GetBarText(1, "\t"), CString("11.000\t\t11.000\t"));
    EXPECT_EQ(series->GetBarText(5, ","), CString("15.000,13.000,15.000,"));
    EXPECT_EQ(series->GetBarText(-1, "\t"), CString());
    EXPECT_EQ(series->GetBarText(6, "\t"), CString());
    EXPECT_EQ(CTechAnalysisObj().GetColumnTitles("\t"), CString());
}

TEST_F(SeriesTest, PeriodFlagFollowsTheFormulasDisabledPeriods) {
    // Not in periods 1 (bit 0x2) and 6 (bit 0x40).
    AddFormula("M", 1, "A:C;", {}, 0x42);
    auto series = BoundSeries("M");
    const struct {
        int period;
        int answer;
    } cases[] = {{1, 1}, {6, 1}, {2, 0}, {9, 0}, {10, 0}, {0, 0}};
    // Periods 2 to 0 follow two disabled ones on the same series, so the flag must be cleared as
    // well as set.
    for (const auto& c : cases) {
        EXPECT_EQ(series->UpdatePeriodFlag(c.period), c.answer) << c.period;
        EXPECT_EQ(series->m_ref.TestFlags(CTechAnalysisObj::kPeriodDisabled) != 0, c.answer == 1) << c.period;
    }
    AddFormula("ANY", 1, "A:C;", {}, 0x8002);  // negative as a 16-bit word
    // Bit 0x2 is set here as well, but a negative word disables nothing for period 1.
    EXPECT_EQ(BoundSeries("ANY")->UpdatePeriodFlag(1), 0);
}


// The native MIKE series: made by class name, its period from the
// profile under the period key, seven bands over the N bars before each
// bar and 0 before N.
TEST_F(SeriesTest, TheNativeMikeSeriesComputesItsSevenBandsOverThePrecedingBars) {
    CWinApp app;
    app.m_pszProfileName = "C:\\JolenStar\\MikeSeries.ini";
    // The pointer made by class name owns the object; mike only borrows it and must not be
    // deleted.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CTechAnalysisMIKE"));
    auto* mike = dynamic_cast<CTechAnalysisMIKE*>(made.get());
    ASSERT_NE(mike, nullptr);
    EXPECT_EQ(mike->m_ref.formulaName, "MIKE");
    EXPECT_EQ(mike->GetRowCount(), 5);
    EXPECT_EQ(mike->GetParameter(), 25);
    // The entry is in the profile before the period key is set. Of "2;9" the first number becomes
    // the parameter, in place of the default 25.
    app.WriteProfileString("MIKE", "day", "2;9");
    mike->SetPeriodKey("day");
    EXPECT_EQ(mike->GetParameter(), 2);

    KLineRecord bars[3] = {};
    const std::int32_t prices[3][3] = {{12, 8, 10}, {14, 10, 12}, {16, 12, 15}};
    for (int i = 0; i < 3; ++i) {
        bars[i].high = prices[i][0], bars[i].low = prices[i][1], bars[i].close = prices[i][2];
    }
    mike->Calculate(bars, 0, 3, nullptr, nullptr);
    // H 14, L 8, S 10 + 12 over bars 0 and 1.
    const std::int32_t expected[7] = {14, 17, 20, 8, 5, 2, 15};
    for (int i = 0; i < CTechAnalysisMIKE::kOutputCount; ++i) {
        EXPECT_EQ(mike->GetOutput(i), (std::vector<std::int32_t>{0, 0, expected[i]})) << i;
    }
    // The zeros of bars 0 and 1 do not count as values: the minimum is 2, not 0.
    mike->ComputeRange(nullptr, 0, 3, 1);
    EXPECT_DOUBLE_EQ(mike->GetMaximum().value, 20.0);
    EXPECT_DOUBLE_EQ(mike->GetMinimum().value, 2.0);
}
}  // namespace
