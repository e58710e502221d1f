/*
 * Figures are drawn into a device context that records each operation, and the tests check the
 * recorded texts, rectangles and lines or the axis left in the painter. The usual path is to make
 * a figure, fill the block with daily bars, feed them and then draw or move the cursor. Records
 * pile up in the context during a test, so a test reads the last one or takes a fresh context when
 * it needs to see one drawing alone. Regions and groups built on the stack are linked to
 * longer-lived objects by address and are unlinked before the test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/ChartTip.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/base/CString.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/kline/KLineDataFixture.h"

namespace klinetest {
namespace {

constexpr int kMinutePeriod = 1;
constexpr int kDailyPeriod = 6;

class KLinePaintTest : public KLineDataFixture {
protected:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
        return texts;
    }
    // A substring search, so the wanted words may stand inside a longer drawn text.
    bool HasText(const char* text) const {
        const std::string wanted(CString(text).GetString());
        const std::vector<std::string> texts = Texts();
        return std::ranges::any_of(texts, [&](const std::string& t) { return t.find(wanted) != std::string::npos; });
    }

    plat::RecordingDC dc{480, 260};
};

TEST_F(KLinePaintTest, TheCostFigureOutsideDailyBarsShowsOnlyWhyItIsEmpty) {
    CCutBase region(CRect(0, 0, 200, 120), &view);
    view.AddObject(&region);
    KLineFigure cost;
    // The default constructor has to give this kind; the rest of the test depends on it, so it
    // stops here otherwise.
    ASSERT_NE(cost.GetKind() & CDrawTechKLine::kDefaultFigure, 0);
    cost.SetView(&view);
    cost.SetDataBlock(&block, &region);

    view.SetSubCode(kMinutePeriod);
    cost.Draw(&dc, CRect(0, 0, 200, 120));
    EXPECT_TRUE(HasText("只能在日线图上显示"));
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::Text).front().color,
              GetPublicData()->GetColorItem(CDrawTechKLine::kBackgroundColourItem)->GetInverseColor());

    // The first context already holds the message, so only a new one can show that daily bars draw
    // no text.
    plat::RecordingDC daily(480, 260);
    view.SetSubCode(kDailyPeriod);
    cost.Draw(&daily, CRect(0, 0, 200, 120));
    EXPECT_TRUE(daily.RecordsOf(plat::DrawOp::Text).empty());
    // The view holds the region's address and outlives it, so the link is cut while the region
    // still exists.
    view.RemoveObject(&region);
}

TEST_F(KLinePaintTest, DrawingGivesThePainterTheAxisOfTheSeries) {
    KLineFigure& figure = MakeFigure();
    MakeBars(20);
    FeedAll(figure);
    figure.SetUnit(1000, 2);
    figure.Draw(&dc, figure.GetRect());
    CChartPainter& painter = *figure.GetPainter();
    EXPECT_EQ(painter.GetReference(), figure.GetFirstVisibleOpen()) << "a K-line axis is based on the first open";
    EXPECT_EQ(painter.GetDivisor(), 1000);
    EXPECT_LT(painter.GetMin(), painter.GetMax());

    // A flipped axis runs from the maximum down.
    const double min = painter.GetMin();
    // Saved together with the minimum before the next Draw: the painter is a reference to the
    // figure's own, and that Draw replaces both ends.
    const double max = painter.GetMax();
    figure.SetKindBits(CDrawTechKLine::kAxisFlipped);
    figure.Draw(&dc, figure.GetRect());
    EXPECT_EQ(painter.GetMin(), max);
    EXPECT_EQ(painter.GetMax(), min);

    // Without a series the axis is empty.
    KLineFigure bare(CRect(0, 0, 400, 200), CRect(), 0, 4);
    bare.Draw(&dc, bare.GetRect());
    EXPECT_EQ(bare.GetPainter()->GetMax(), 0.0);
    // The divisor of an empty axis is 1 and not 0, so a price can still be divided by it.
    EXPECT_EQ(bare.GetPainter()->GetDivisor(), 1);
}

TEST_F(KLinePaintTest, TheCursorValuesAreClearedWhenTheCursorMovesAndFoundUnderTheMouse) {
    KLineFigure& figure = MakeFigure();
    figure.GetPainter()->AddFlags(CChartPainter::kTopLabel);  // a title line
    MakeBars(20);
    FeedAll(figure);
    figure.SetCursorBar(3, &view, &dc);
    // Called anew for each check, because the list of recorded rectangles grows with every cursor
    // move.
    const auto fills = [this] { return dc.RecordsOf(plat::DrawOp::SolidRect); };
    EXPECT_TRUE(fills().empty()) << "nothing painted before";
    const COLORREF background = GetPublicData()->GetColorItem(CDrawTechKLine::kBackgroundColourItem)->GetColor();

    CRect values;
    // Taken while the cursor is on bar 3; the move to bar 5 has to erase exactly this rectangle
    // with the background colour.
    figure.GetCursorValueRect(&values);
    ASSERT_FALSE(values.IsRectEmpty());
    // The mouse over the values, and beside them.
    EXPECT_TRUE(figure.OnMouseMove(0, values.left, values.top));
    // A rectangle holds its left and top edges but not its right and bottom ones, so its right is
    // the first x outside.
    EXPECT_FALSE(figure.OnMouseMove(0, values.right, values.top));

    figure.SetCursorBar(5, &view, &dc);
    ASSERT_FALSE(fills().empty());
    const CRect filled(fills().back().rect);
    EXPECT_EQ(filled.TopLeft(), values.TopLeft());
    EXPECT_EQ(filled.BottomRight(), values.BottomRight());
    EXPECT_EQ(fills().back().color, background);

    figure.Show(FALSE, nullptr);
    EXPECT_EQ(figure.DrawCursorValues(&dc, 0), 0) << "a hidden figure draws no values";
}

// A tip needs the whole chain: the figure is a child of the region, its id is a member of a group,
// and the painter knows the list of groups. Drawing comes before the points are computed, since it
// gives the painter the axis that turns a price into a y.
TEST_F(KLinePaintTest, TheTipOfABarUnderTheMouseListsItsPricesAndChange) {
    CCutBase region(CRect(0, 0, 400, 200), &view);
    KLineFigure& figure = MakeFigure();
    figure.SetParent(&region);
    region.m_arrChildren.push_back(&figure);
    CChartPainter::GroupList groups;
    groups.push_back(std::make_unique<CFigureGroup>(CRect(0, 0, 400, 200), &view, &region));
    groups.front()->AddMember(figure.GetId(), FALSE);
    // The painter gets the address of a local list, which is why it is taken away again before the
    // test ends.
    figure.GetPainter()->SetFigureLists(nullptr, &groups);
    MakeBars(5);
    figure.SetDataBlock(&block);
    FeedAll(figure);
    figure.Draw(&dc, figure.GetRect());

    ChartTip tip;
    const CPoint onBar(static_cast<int>(figure.GetBarX(0)), figure.DataToPoint(0, block.working[0].close).y);
    ASSERT_EQ(figure.GetTipText(&tip, 0, onBar), 1);
    EXPECT_EQ(tip.title, CString("KLINE"));
    // Prices are stored in thousandths: a close of 10000 is shown as 10.00.
    EXPECT_TRUE(tip.text.Find(CString("收   盘: 10.00")) >= 0) << tip.text.GetString();
    EXPECT_TRUE(tip.text.Find(CString("涨跌幅: 0.00%")) >= 0) << "the first bar has no change";
    // Lines are joined by line breaks, but the last one has none after it.
    EXPECT_NE(tip.text.Right(2), CString("\r\n"));
    EXPECT_EQ(tip.dateText, CString("20240101"));

    const CPoint second(static_cast<int>(figure.GetBarX(1)), figure.DataToPoint(1, block.working[1].close).y);
    ASSERT_EQ(figure.GetTipText(&tip, 1, second), 1);
    // From a close of 10000 to 11000 is 1000 / 10000, or 10%.
    EXPECT_TRUE(tip.text.Find(CString("涨跌幅: 10.00%")) >= 0) << tip.text.GetString();

    // Without a figure group there is no tip.
    figure.GetPainter()->SetFigureLists(nullptr, nullptr);
    EXPECT_EQ(figure.GetTipText(&tip, 0, onBar), 0);
    // The region lists a figure it does not own, so the list is emptied before the region is
    // destroyed.
    region.m_arrChildren.clear();
}

TEST_F(KLinePaintTest, TheSmallChartMarksTheCursorBarAndLeavesTheFigureAsItWas) {
    KLineFigure& figure = MakeFigure();
    // Rising bars: those around bar 50 lie far below the shown ones.
    block.working.clear();
    for (int i = 0; i < 200; ++i) block.working.push_back(DayBar(i, 10 + i));
    FeedAll(figure);
    // Position, pitch and count are kept to compare afterwards. The pitch is compared exactly, so
    // the drawing must put back the old value itself and not one computed again.
    const int first = figure.GetFirstBar();
    const float pitch = figure.GetBarPitch();
    const int shown = figure.GetShownCount();
    const CRect place(10, 10, 210, 110);
    EXPECT_EQ(figure.DrawSmallChart(&dc, 50, place), 1);
    const std::vector<plat::DrawRecord> lines = dc.RecordsOf(plat::DrawOp::Line);
    // Pen style 2 is PS_DOT; the marker is told from the lines of the bars by it alone.
    const auto marker = std::ranges::find_if(lines, [](const plat::DrawRecord& r) { return r.pen.lopnStyle == 2; });
    ASSERT_NE(marker, lines.end());
    // A COLORREF is 0x00bbggrr, so this is full green and full red: yellow.
    EXPECT_EQ(marker->pen.lopnColor, 0x00FFFFu);
    EXPECT_EQ(marker->points[0].y, place.top);
    EXPECT_GE(marker->points[0].x, place.left);
    EXPECT_LT(marker->points[0].x, place.right);
    // The bars take the picture's height on a scale of their own.
    int top = place.bottom;
    // Both ends start on the opposite edge. If no bar line were drawn, bottom less top would stay
    // 10 - 110 = -100 and fail the height check below.
    int bottom = place.top;
    for (const plat::DrawRecord& line : lines) {
        if (line.pen.lopnStyle == 2) continue;
        for (const POINT& point : line.points) {
            // PtInRect leaves out the bottom edge, where a line may still end, so that y is
            // allowed separately.
            EXPECT_TRUE(place.PtInRect(point) || point.y == place.bottom) << point.x << "," << point.y;
            top = std::min(top, static_cast<int>(point.y));
            bottom = std::max(bottom, static_cast<int>(point.y));
        }
    }
    // The picture is 100 high, so the bars must span more than 50. On the scale of the large chart
    // they would lie far below and could not.
    EXPECT_GT(bottom - top, place.Height() / 2);
    EXPECT_EQ(figure.GetFirstBar(), first);
    EXPECT_EQ(figure.GetBarPitch(), pitch);
    EXPECT_EQ(figure.GetShownCount(), shown);
}

}  // namespace
}  // namespace klinetest
