/*
 * Checks how a bar figure takes, drops and refreshes the indicator series laid on it. Choosing a
 * formula binds a series to the figure, and choosing the same expression again removes it. One
 * update handler serves two cases, told apart by the message: a compiled formula recalculates the
 * values over the data block, and the tests pass message 0 for a change of colour scheme. A
 * recording view shows whether a repaint was asked for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "formula/CExpression.h"
#include "formula/FormulaLineResult.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace klinetest {
namespace {

// A bar figure on a recording view, and the formula TWICE (twice the
// close).
class KLineIndicatorTest : public SeriesTest {
protected:
    // The base set-up runs first, before any test adds its formulas.
    void SetUp() override {
        SeriesTest::SetUp();
        figure.SetView(&view);
    }

    CExpression& AddTwice() { return AddFormula("TWICE", 1, "A:C*2;"); }

    // The view is declared before the figure that is given its address, so it is destroyed after
    // it.
    charttest::RecordingView view;
    CDrawTechKLine figure{CRect(0, 0, 400, 200), CRect(), 0, 4};
};

// Passing an expression works as a switch: the first call creates the series, the second finds it
// already in use and removes it, and the third creates it anew.
TEST_F(KLineIndicatorTest, TheSeriesOwnExpressionSwitchesTheIndicatorOffAndThenOnAgain) {
    CExpression& formula = AddTwice();
    figure.SetIndicator(nullptr, &formula);
    ASSERT_NE(figure.GetSeries(), nullptr);
    EXPECT_EQ(figure.GetSeries()->GetExpression(), &formula);
    EXPECT_EQ(figure.GetSeries()->GetOwner(), &figure);

    figure.SetIndicator(nullptr, &formula);
    EXPECT_EQ(figure.GetSeries(), nullptr);
    EXPECT_EQ(view.UpdatesOf(&figure).size(), 1u) << "switched off, the figure is repainted";

    figure.SetIndicator(nullptr, &formula);
    ASSERT_NE(figure.GetSeries(), nullptr);

    // By name, another formula replaces it.
    AddFormula("HALF", 1, "B:C/2;");
    figure.SetIndicator("HALF", nullptr);
    ASSERT_NE(figure.GetSeries(), nullptr);
    EXPECT_EQ(figure.GetSeries()->m_ref.formulaName, CString("HALF"));

    EXPECT_EQ(figure.ReplaceSeries(nullptr, &view), 0);
    EXPECT_NE(figure.GetSeries(), nullptr) << "no series to take keeps the old one";
}

TEST_F(KLineIndicatorTest, ARecompiledFormulaRecalculatesOverTheBlockAndASchemeChangeRecoloursTheTitle) {
    CExpression& formula = AddTwice();
    figure.SetIndicator(nullptr, &formula);
    KLineDataBlock block;
    block.working = Bars();
    figure.SetDataBlock(&block);

    // The formula's address travels in the message parameter. The figure takes its bar count of 6
    // from the block during this update and fills the line's values.
    figure.OnCompileUpdate(&view, g_msgCompileUpdateData, reinterpret_cast<LPARAM>(&formula));
    CTechAnalysisObj* series = figure.GetSeries();
    ASSERT_NE(series->GetLine(0), nullptr);
    EXPECT_EQ(figure.GetBarCount(), 6);
    EXPECT_DOUBLE_EQ(series->GetLine(0)->values[5], 30.0) << "the last close 15, doubled";
    EXPECT_FALSE(view.UpdatesOf(&figure).empty());

    // A colour scheme change: the title takes the background's inverse
    // again, except on an overlaid stock's figure.
    const COLORREF inverse = GetPublicData()->GetColorItem(CDrawTechKLine::kBackgroundColourItem)->GetInverseColor();
    // An arbitrary colour is planted before each update, so that a recoloured title can be told
    // from an untouched one.
    series->m_ref.style.colour = 0x123456;
    figure.OnCompileUpdate(&view, 0, 0);
    EXPECT_EQ(series->m_ref.style.GetColor(), inverse);
    series->m_ref.style.colour = 0x123456;
    figure.AddStyle(CKxBase::kStyleOverlay);
    figure.OnCompileUpdate(&view, 0, 0);
    EXPECT_EQ(series->m_ref.style.GetColor(), 0x123456u);
}

// Settings colours are dealt out only to lines without a colour of their own. B names 255 and uses
// none up, so D, the third line, takes the second settings colour and not the third.
TEST_F(KLineIndicatorTest, ASchemeChangeRecoloursTheLinesThatTookTheSettingsColours) {
    CExpression& formula = AddFormula("PAIR", 1, "A:C;B:C,-1,255;D:C*2;");
    figure.SetIndicator(nullptr, &formula);
    KLineDataBlock block;
    block.working = Bars();
    figure.SetDataBlock(&block);
    figure.OnCompileUpdate(&view, g_msgCompileUpdateData, reinterpret_cast<LPARAM>(&formula));
    CTechAnalysisObj* series = figure.GetSeries();
    ASSERT_EQ(series->GetLineCount(), 3);

    ColorItem& first = *GetPublicData()->GetIndicatorLineColor(0);
    ColorItem& second = *GetPublicData()->GetIndicatorLineColor(1);
    // These colour items belong to the shared public data, so their values are saved here and put
    // back at the end; otherwise later tests would see the changed colours.
    const COLORREF before[] = {first.colour, second.colour};
    first.colour = 0x010203;
    second.colour = 0x040506;
    figure.OnCompileUpdate(&view, 0, 0);
    EXPECT_EQ(series->GetLine(0)->lineStyle.GetColor(), 0x010203u);
    EXPECT_EQ(series->GetLine(1)->lineStyle.GetColor(), 255u) << "a colour the formula names stays";
    EXPECT_EQ(series->GetLine(2)->lineStyle.GetColor(), 0x040506u);
    first.colour = before[0];
    second.colour = before[1];
}

}  // namespace
}  // namespace klinetest
