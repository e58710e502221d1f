/*
 * Checks the Gann hexagon: where its numbers lie, which are visible or highlighted, how a date
 * becomes an angle, and how marks set by the user behave. Cases draw into a recording surface
 * first, because drawing computes the centre, the radius and the rectangles of the numbers that
 * later clicks are aimed at. Results are then read from the rings' marks or from the recorded
 * lines and texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/special/CDrawGannHexagon.h"
#include "chart/special/GannParams.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/special/GannFixture.h"

namespace ganntest {
namespace {

// A drawing area of 420 x 420 below the title: centre (210, 230), radius 210.
const CRect kHexagonArea(0, 0, 420, 440);

class GannHexagonTest : public ::testing::Test {
protected:
    void SetUp() override {
        hexagon_.SetView(&view_);
        hexagon_.SetStartPrice(12.34f);
        hexagon_.SetCoefficient(10.0f);
        hexagon_.SetDate(20260321);
    }

    // The side and mark holding the number.
    const GannHexMark* Find(int number, CPoint* point = nullptr) const {
        // Searches ring by ring and side by side, and returns the first match. The optional point
        // is written only when the number is found.
        for (int i = 0; i < CDrawGannHexagon::kRings; ++i) {
            for (int s = 0; s < GannHexRing::kSides; ++s) {
                const GannHexSide& side = hexagon_.Ring(i).Side(s);
                for (int j = 0; j < side.Count(); ++j) {
                    if (side.Mark(j).number != number) continue;
                    if (point != nullptr) *point = side.MarkPoint(j);
                    return &side.Mark(j);
                }
            }
        }
        return nullptr;
    }
    // The direction of the number from the centre, in degrees 0..360.
    double AngleOf(int number) const {
        CPoint point;
        EXPECT_NE(Find(number, &point), nullptr) << number;
        const CPoint centre = hexagon_.GetCentre();
        // Screen y grows downwards, so the vertical difference is taken as centre minus point to
        // make angles grow counter-clockwise.
        const double degrees = std::atan2(centre.y - point.y, point.x - centre.x) * 180.0 / M_PI;
        return degrees < 0 ? degrees + 360.0 : degrees;
    }
    void Draw(plat::RecordingDC& dc) { hexagon_.Draw(&dc, kHexagonArea); }
    std::vector<plat::DrawRecord> TextsOf(plat::RecordingDC& dc, const std::string& text) {
        std::vector<plat::DrawRecord> found;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) {
            if (record.text == text) found.push_back(record);
        }
        return found;
    }

    GannView view_;
    CDrawGannHexagon hexagon_;
};

TEST_F(GannHexagonTest, RingsNumberTheirSidesCounterClockwise) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    EXPECT_EQ(hexagon_.GetCentre(), CPoint(210, 230));
    EXPECT_EQ(hexagon_.GetRadius(), 210);
    struct Position {
        int number;
        double degrees;
    };
    // Ring n, counted from 1, ends at 3n(n + 1) on the 0-degree ray: 6, 18, 36, and 720 for ring
    // 15. The next ring starts just after that ray: 7 is the first of 12 numbers, halfway to the
    // 60-degree vertex where 8 stands, and 19 is a third of the way there.
    for (const Position& p : {Position{1, 60}, {2, 120}, {3, 180}, {4, 240}, {5, 300}, {6, 0}, {7, 30}, {8, 60},
                              {18, 0}, {19, 20}, {36, 0}, {720, 0}}) {
        const double angle = AngleOf(p.number);
        // Takes the shorter way round the circle, so 359 degrees counts as 1 degree away from 0.
        EXPECT_NEAR(std::min(std::abs(angle - p.degrees), 360 - std::abs(angle - p.degrees)), 0.0, 1.5) << p.number;
    }
    EXPECT_EQ(Find(816)->number, 816) << "the outer ring ends at 816";
    EXPECT_EQ(Find(817), nullptr);
}

TEST_F(GannHexagonTest, TheOuterRingCarriesNoVisibleOrMarkableNumbers) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    EXPECT_EQ(TextsOf(dc, "720").size(), 1u);
    for (int number = 721; number <= 816; ++number) EXPECT_TRUE(TextsOf(dc, std::to_string(number)).empty()) << number;
    CPoint point;
    // The number has a position on its side although its rectangle stays empty. Selecting exactly
    // at that position must therefore leave its flags at 0.
    Find(760, &point);
    EXPECT_EQ(Find(760)->rect, CRect()) << "never placed, so never hit";
    hexagon_.SelectAt(1, point);
    EXPECT_EQ(Find(760)->flags, 0);
    // The outer ring's sides are drawn: a line from its 60-degree vertex back to 0 degrees.
    const CPoint start = hexagon_.Ring(15).Side(0).Start();
    const CPoint end = hexagon_.Ring(15).Side(0).End();
    bool outerSide = false;
    for (const plat::DrawRecord& line : dc.RecordsOf(plat::DrawOp::Line)) {
        outerSide |= CPoint(line.points[0]) == end && CPoint(line.points[1]) == start;
    }
    EXPECT_TRUE(outerSide);
}

TEST_F(GannHexagonTest, StartPriceTimesCoefficientIsRed) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    // 12.34 * 10 = 123.4 highlights the whole number 123 and not its neighbour.
    EXPECT_NE(Find(123)->flags & GannHexMark::kHighlighted, 0);
    EXPECT_EQ(Find(124)->flags & GannHexMark::kHighlighted, 0);
    ASSERT_EQ(TextsOf(dc, "123").size(), 1u);
    EXPECT_EQ(TextsOf(dc, "123")[0].color, RGB(255, 0, 0));
    EXPECT_NE(TextsOf(dc, "124")[0].color, RGB(255, 0, 0));
    // Above 720 nothing visible is highlighted.
    hexagon_.SetCoefficient(100.0f);
    // The product is now 12.34 * 100 = 1234, beyond even the outer ring's 816. The earlier
    // highlight on 123 must be gone after the redraw.
    hexagon_.ClearComputed();
    plat::RecordingDC again(420, 440);
    Draw(again);
    EXPECT_EQ(Find(123)->flags & GannHexMark::kHighlighted, 0);
    for (const plat::DrawRecord& text : again.RecordsOf(plat::DrawOp::Text)) EXPECT_NE(text.color, RGB(255, 0, 0));
}

TEST_F(GannHexagonTest, DatesTurnIntoAnglesOfTheYearlyCycle) {
    // The angle counts 30 degrees a month and one degree a day from 21 March, whatever the year.
    // 15 January is two months and six days earlier: -60 - 6 = -66. A count of the 65 real days
    // would give about -64. Dates before March stay negative and are not wrapped to 0..360.
    for (const auto& [date, angle] : std::vector<std::pair<int, int>>{
             {20260321, 0}, {19990321, 0}, {20260621, 90}, {20260115, -66}, {20261221, 270}}) {
        EXPECT_EQ(CDrawGannHexagon::DateAngleOf(date), angle) << date;
    }
    hexagon_.SetDate(20260115);
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    EXPECT_EQ(hexagon_.GetDateAngle(), -66);
    // The spokes' labels: 21/3 at 0 degrees (right of the centre), 21/12 at 270 (below).
    ASSERT_EQ(TextsOf(dc, "21/3").size(), 1u);
    EXPECT_EQ(TextsOf(dc, "21/3")[0].rect.left, 420);
    EXPECT_EQ(TextsOf(dc, "21/12")[0].rect.top, 411);
    // The cross's first ray points at -66 degrees, thick and blue.
    bool crossRay = false;
    for (const plat::DrawRecord& line : dc.RecordsOf(plat::DrawOp::Line)) {
        if (line.pen.lopnColor != RGB(30, 116, 162)) continue;
        // Both differences are taken from the centre (210, 230), with y turned upwards as in
        // AngleOf.
        const double dx = line.points[1].x - 210;
        const double dy = 230 - line.points[1].y;
        crossRay |= std::abs(std::atan2(dy, dx) * 180 / M_PI + 66) < 1.0;
    }
    EXPECT_TRUE(crossRay);
}

TEST_F(GannHexagonTest, DoubleClicksCycleAMarkThatSurvivesRecalculation) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    const CPoint at = Find(50)->rect.CenterPoint();
    // The mark bits go 0, 1, 2 and back to 0. A double click and SelectAt advance the same cycle.
    EXPECT_EQ(hexagon_.OnLButtonDblClk(0, at.x, at.y), 0);
    EXPECT_EQ(Find(50)->flags & GannHexMark::kMarkBits, 1);
    hexagon_.SelectAt(1, at);
    EXPECT_EQ(Find(50)->flags & GannHexMark::kMarkBits, 2);
    hexagon_.Zoom(TRUE);
    // Stands in for a user who changes the coefficient and confirms; the result 1 makes EditParams
    // apply the record.
    view_.answer = [](int, void* record) {
        static_cast<GannHexagonParams*>(record)->coefficient = 2.0;
        return 1;
    };
    EXPECT_EQ(hexagon_.EditParams(), 1);
    plat::RecordingDC again(420, 440);
    Draw(again);
    EXPECT_EQ(Find(50)->flags & GannHexMark::kMarkBits, 2) << "kept through zoom and parameters";
    // The rectangle is looked up again because the zoom may have moved the number away from the
    // first click point.
    hexagon_.SelectAt(1, Find(50)->rect.CenterPoint());
    EXPECT_EQ(Find(50)->flags & GannHexMark::kMarkBits, 0);
    EXPECT_GE(view_.repaints.size(), 3u);
}

TEST_F(GannHexagonTest, MarksAreFramedInTheRiseAndFallColours) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    hexagon_.SelectAt(1, Find(7)->rect.CenterPoint());
    // Selecting sets the mark, and the frame appears with the next drawing. The left edge ends at
    // bottom - 1 because a rectangle's bottom is exclusive.
    plat::RecordingDC framed(420, 440);
    Draw(framed);
    const CRect rect = Find(7)->rect;
    bool frame = false;
    for (const plat::DrawRecord& line : framed.RecordsOf(plat::DrawOp::Line)) {
        frame |= CPoint(line.points[0]) == rect.TopLeft() && CPoint(line.points[1]) == CPoint(rect.left, rect.bottom - 1);
    }
    EXPECT_TRUE(frame);
}

TEST_F(GannHexagonTest, SmallZoomsUseASmallFont) {
    plat::RecordingDC dc(420, 440);
    Draw(dc);
    EXPECT_EQ(TextsOf(dc, "1")[0].font.lfHeight, 12);
    EXPECT_EQ(TextsOf(dc, "1")[0].font.lfWidth, 4);
}

TEST_F(GannHexagonTest, TheTitleNamesDateStartAndCoefficient) {
    hexagon_.SetPriceDecimals(2);
    // The price decimals apply to the start price; the coefficient keeps three.
    EXPECT_EQ(hexagon_.GetTitleText(), "江恩六角  起始时间:20260321   起始价格:12.34   变换系数:10.000");
    ChartTip tip;
    EXPECT_EQ(hexagon_.GetTipText(&tip, 0, CPoint()), 0);
    EXPECT_EQ(hexagon_.GetContextMenuId(0, 0), 26090);
}

}  // namespace
}  // namespace ganntest
