/*
 * Checks CDrawHint boxes: where they settle for a given rectangle, what they draw, when they
 * appear and go, and how a region gets its pair. SetRect places a box for a ListView on a test
 * window, and DrawBox paints it into a recording DC whose fills, texts and lines are then
 * compared. The tests set time and mouse position themselves through plat::Clock and SetCursorPos,
 * so the timers need no real waiting. The chart flags are shared beyond a single test, so the
 * fixture saves them and puts them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CCutBase.h"
#include "chart/core/ChartServices.h"
#include "chart/figure/CDrawHint.h"
#include "chart/figure/MinuteFigureParts.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/core/RegionFixture.h"
#include "tests/support/TestWiring.h"
#include "tests/support/ui/UiTest.h"

namespace charttest {
namespace {

class HintBoxTest : public testsupport::UiTest {
protected:
    // The function-local static runs InitDefaultItems once per process, even when the suite is set
    // up again for repeated runs.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        savedFlags_ = GetPublicData()->ChartFlags();
        window_ = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400});
        view_ = std::make_unique<ListView>(window_);
    }
    void TearDown() override {
        GetPublicData()->ChartFlags() = savedFlags_;
        UiTest::TearDown();
    }

    // The text's size in the box's font.
    static CSize TextSize(const char* text) {
        plat::RecordingDC dc(10, 10);
        CFont* previous = dc.SelectObject(GetPublicData()->GetFontItem(2013)->GetFont());
        CRect r(0, 0, 1000, 0);
        // DT_CALCRECT draws nothing and fits r to the text instead. As r starts at the origin with
        // no height, its size afterwards is the text's size.
        dc.DrawText(CString(text), &r, DT_CALCRECT | DT_WORDBREAK | DT_SINGLELINE);
        // The font belongs to the shared font item, so the DC gets its former font back before it
        // is destroyed.
        dc.SelectObject(previous);
        return r.Size();
    }

    HWND window_ = HWND();
    // Boxes and regions receive the raw pointer. They are locals of the tests, so they are gone
    // before the view, which lives as long as the fixture.
    std::unique_ptr<ListView> view_;
    std::array<std::uint32_t, 2> savedFlags_{};
};

TEST_F(HintBoxTest, TheBoxPlacesItsTextByStyleFlippingWhereItWouldLeaveItsRectangle) {
    // No space: the platform breaks words even on a single line.
    const char* text = "10.25(+1.50%)";
    const CSize size = TextSize(text);
    // The flipping cases rest on these sizes: a text taller than 5 does not fit the bar rectangle
    // of 5 rows, and one wider than 20 does not fit the side rectangles of 10 columns.
    ASSERT_GT(size.cy, 5);
    ASSERT_GT(size.cx, 20);
    constexpr DWORD kSide = CDrawHint::kStyleSideBox;
    constexpr DWORD kBar = CDrawHint::kStyleBarBox;
    struct Case {
        const char* name;
        DWORD style;
        CRect given;
        bool axisRight;
        CRect drawn;
        bool rightAligned;
    };
    // A bar box keeps the given width and takes its height from the text; a side box takes both
    // from the text and keeps one given edge. With a text of 80 by 14, the bar rectangle from 100
    // to 118 is filled down to 114, and the one from 100 to 105 flips to 86 to 100. The side box
    // given 100 to 110 opens left and fills 20 to 100. Right-aligned side boxes are one pixel
    // wider than the text.
    for (const Case& c : {
             Case{"bar box below its top", kBar, {10, 100, 210, 100 + size.cy + 4}, false,
                  {10, 100, 210, 100 + size.cy}, true},
             Case{"bar box flips above its top", kBar, {10, 100, 210, 105}, false, {10, 100 - size.cy, 210, 100}, true},
             Case{"bar box with the axis on the right", kBar, {10, 100, 210, 300}, true,
                  {10, 100, 210, 100 + size.cy}, false},
             Case{"side box grows right", kSide, {100, 50, 400, 80}, false, {100, 50, 100 + size.cx, 50 + size.cy},
                  false},
             Case{"side box too wide opens left", kSide, {100, 50, 110, 80}, false,
                  {100 - size.cx, 50, 100, 50 + size.cy}, false},
             Case{"right-aligned side box ends at the right edge", kSide | CDrawHint::kStyleRightAligned,
                  {100, 50, 400, 80}, false, {400 - size.cx - 1, 50, 400, 50 + size.cy}, true},
             Case{"right-aligned side box wider than given", kSide | CDrawHint::kStyleRightAligned,
                  {100, 50, 110, 80}, false, {110 - size.cx - 1, 50, 110, 50 + size.cy}, true},
         }) {
        SCOPED_TRACE(c.name);
        // The flag outlasts a case, so it is set or cleared each time; otherwise the right axis of
        // one case would carry over into those after it.
        if (c.axisRight) {
            GetPublicData()->ChartFlags()[0] |= chartflag::kKLineAxisRight;
        } else {
            GetPublicData()->ChartFlags()[0] &= ~chartflag::kKLineAxisRight;
        }
        CDrawHint box(CRect(0, 0, 0, 0));
        box.AddStyle(c.style);
        box.SetText(CString(text));
        EXPECT_EQ(box.SetRect(c.given, view_.get()), 1);
        // Drawn twice, as repaints do: the place stays.
        for (int pass = 0; pass < 2; ++pass) {
            plat::RecordingDC dc(600, 400);
            EXPECT_TRUE(box.DrawBox(&dc));
            const auto fills = dc.RecordsOf(plat::DrawOp::SolidRect);
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(CRect(fills[0].rect), c.drawn);
            EXPECT_EQ(fills[0].color, CDrawHint::kBoxColor);
            const auto texts = dc.RecordsOf(plat::DrawOp::Text);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].color, CDrawHint::kTextColor);
            if (c.rightAligned) {
                EXPECT_EQ(texts[0].rect.right, c.drawn.right);
            } else {
                EXPECT_EQ(texts[0].rect.left, c.drawn.left);
            }
            const auto lines = dc.RecordsOf(plat::DrawOp::Line);
            ASSERT_EQ(lines.size(), (c.style & kSide) ? 3u : 2u);
            // The bottom edge closes both kinds.
            EXPECT_EQ(lines.back().points[0].y, c.drawn.bottom);
            EXPECT_EQ(lines.back().points[1].x, c.drawn.right);
            // The border lies outside the fill, so the area to erase is larger than the box: a
            // side box filled from 100 to 180 by 50 to 64 reports 99 to 182 by 50 to 65. The
            // second pass must still fill the same place, so this grown area must not become the
            // box's new position.
            const CRect erased =
                (c.style & kSide) ? CRect(c.drawn.left - 1, c.drawn.top, c.drawn.right + 2, c.drawn.bottom + 1)
                                  : CRect(c.drawn.left, c.drawn.top - 1, c.drawn.right, c.drawn.bottom + 2);
            EXPECT_EQ(box.GetRect(), erased);
        }
    }
}

TEST_F(HintBoxTest, APlainBoxWrapsItsTextWithoutBorderAndAnEmptyOrHiddenBoxDrawsNothing) {
    CDrawHint box(CRect(0, 0, 0, 0));
    box.SetRect(CRect(20, 20, 200, 200), view_.get());
    plat::RecordingDC dc(600, 400);
    EXPECT_FALSE(box.DrawBox(&dc)) << "empty";
    box.SetText("hint");
    // The text is set by now, so being hidden is what keeps the next call from drawing.
    box.Show(FALSE, nullptr);
    EXPECT_FALSE(box.DrawBox(&dc)) << "hidden";
    EXPECT_TRUE(dc.Records().empty());
    box.Show(TRUE, nullptr);
    EXPECT_TRUE(box.DrawBox(&dc));
    // The refused calls left no records, so the fill found here belongs to the last call.
    const auto fills = dc.RecordsOf(plat::DrawOp::SolidRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, CDrawHint::kPlainBoxColor);
    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::Line).empty());
}

// SetRect notes the cursor and starts a wait of 400 ms, after which the box shows if the cursor
// has not moved. Placing it again at 300 starts the wait afresh, so that case is checked at 700.
// The box then goes 3000 ms after the check, at 3400 or 3700 on the test's clock.
TEST_F(HintBoxTest, AFollowingBoxShowsOnlyWhenTheMouseRestedFor400MsAndHidesThreeSecondsAfterTheCheck) {
    struct Case {
        const char* name;
        bool mouseMoves;
        bool placedAgainAt300;
    };
    for (const Case& c : {Case{"mouse rests", false, false}, Case{"mouse moves", true, false},
                          Case{"placed again", false, true}}) {
        SCOPED_TRACE(c.name);
        SetCursorPos(300, 300);
        CDrawHint box(CRect(0, 0, 0, 0));
        box.AddStyle(CDrawHint::kStyleFollow | CDrawHint::kStyleSideBox);
        box.SetText("hint");
        EXPECT_EQ(box.SetRect(CRect(10, 10, 50, 30), view_.get()), 1);
        // A following box sits 10 pixels right of and below the rectangle it was given.
        EXPECT_EQ(box.GetRect(), CRect(20, 20, 60, 40));
        EXPECT_EQ(box.GetCursorPoint(), CPoint(300, 300));
        EXPECT_FALSE(box.IsVisible());
        plat::Clock::Advance(300);
        if (c.mouseMoves) SetCursorPos(301, 300);
        if (c.placedAgainAt300) box.SetRect(CRect(10, 10, 50, 30), view_.get());
        plat::Clock::Advance(100);
        const bool shown = !c.mouseMoves && !c.placedAgainAt300;
        EXPECT_EQ(box.IsVisible(), shown ? TRUE : FALSE);
        const int checkAt = c.placedAgainAt300 ? 700 : 400;
        // Advances by 0 or, for the box placed again, by 300, so that each case now stands at the
        // moment of its own check.
        plat::Clock::Advance(checkAt - 400);
        EXPECT_EQ(box.IsVisible(), c.mouseMoves ? FALSE : TRUE);
        // Shown by hand, the box goes all the same when the hide timer fires.
        box.Show(TRUE, view_.get());
        // Stopping one millisecond short and then adding it pins the limit at exactly 3000.
        plat::Clock::Advance(2999);
        EXPECT_TRUE(box.IsVisible());
        plat::Clock::Advance(1);
        EXPECT_FALSE(box.IsVisible());
    }
}

TEST_F(HintBoxTest, ABoxDeletedWithItsTimerRunningStopsIt) {
    auto box = std::make_unique<CDrawHint>(CRect(0, 0, 0, 0));
    box->AddStyle(CDrawHint::kStyleFollow);
    box->SetRect(CRect(10, 10, 50, 30), view_.get());
    box.reset();
    // Runs past both the check at 400 and a hide at 3400. There is nothing to compare: the test
    // passes if no timer reaches the deleted box.
    plat::Clock::Advance(4000);
}

TEST_F(HintBoxTest, PlacingWithoutAViewErasesTheBoxAreaInTheBackgroundColourAndKeepsItsPlace) {
    const HDC screen = GetDC(window_);
    // White differs from the background colour expected below, so an erased pixel can be told from
    // an untouched one.
    PatBlt(screen, 0, 0, 600, 400, WHITENESS);
    ReleaseDC(window_, screen);
    CDrawHint box(CRect(0, 0, 0, 0));
    // Set beforehand because the second SetRect names no view in which to erase.
    box.SetView(view_.get());
    box.SetRect(CRect(30, 30, 80, 60), view_.get());
    // With a null view SetRect answers 0 and ignores the new rectangle: it erases the old area,
    // and GetRect still gives the old place.
    EXPECT_EQ(box.SetRect(CRect(200, 200, 300, 300), nullptr), 0);
    EXPECT_EQ(box.GetRect(), CRect(30, 30, 80, 60));
    EXPECT_EQ(ScreenPixel(window_, {40, 40}), CChartPainter::FindColorItem(4)->GetColor());
    // Column 100 is right of the box, which ends at 80, so it must have kept its white.
    EXPECT_EQ(ScreenPixel(window_, {100, 40}), 0xFFFFFFu);
}

TEST_F(HintBoxTest, ARegionWithTheHintFlagGetsTwoBoxesOfTheTwoKinds) {
    // Declared before the region and therefore destroyed after it, so the wiring outlasts the
    // region that uses it.
    const testsupport::WiredEntry<RegionParts*> parts(GetChartServices().regionParts, &MinuteFigureParts::Instance());
    TestRegion region(CRect(0, 0, 400, 300), view_.get());
    // The flag is set before AttachToView, so it is already there when the region joins the view.
    region.SetHasHintBoxes(TRUE);
    region.AttachToView(view_.get(), TRUE);
    // The index decides the kind: 0 is the side box and 1 the bar box.
    for (auto [which, style] : {std::pair{0, CDrawHint::kStyleSideBox}, std::pair{1, CDrawHint::kStyleBarBox}}) {
        auto* box = dynamic_cast<CDrawHint*>(region.GetHintBox(which));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->HasStyle(style));
        EXPECT_TRUE(view_->Holds(box));
    }
}

}  // namespace
}  // namespace charttest
