// The K-line figures' zoom by selection and stretch, the pan mode, the
// replay, the prediction and multi-period dialogs, and their clicks and
// menus, on a daily page whose view has a
// window that hands its key and button messages to the region as the page
// view does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDlgReplay.h"
#include "chart/kline/CFutureDlg.h"
#include "chart/kline/CInputMultiPeriod.h"
#include "chart/kline/ReportTimeStamp.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/IntervalStats.h"
#include "chart/kline/ZoomRecord.h"
#include "comm/ExRightsData.h"
#include "comm/PacketTypes.h"
#include "disk/files/ExRightsAdjust.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/core/CTime.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/chart/kline/TechRegionFixture.h"
#include "tests/support/ui/UiTest.h"

namespace klinetest {
namespace {

// The headless screen of the user-interface tests, set up by hand beside
// the region fixture.
class ZoomScreen : public testsupport::UiTest {
public:
    // The screen is a member of the fixture and not the running test, so the framework does not
    // call its SetUp and TearDown; the fixture does so through these two.
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    // The test base class leaves TestBody pure virtual, and without a body here the class could
    // not be a member.
    void TestBody() override {}
};

// The page view's window: keys go to the region's key handling, a
// button release to its context menu.
class ZoomPageWindow : public CWnd {
public:
    // An empty optional means the message was not taken and goes on to CWnd.
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> handler;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // No handler is set yet while CreateEx sends the first messages, so those go straight to
        // CWnd.
        if (handler) {
            if (std::optional<LRESULT> answer = handler(message, wParam, lParam)) return *answer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A page view that records what the figures ask of it.
class MenuAskingView : public charttest::RecordingView {
public:
    // Reads the window's handle at once, so the window has to be created before the view.
    explicit MenuAskingView(CWnd* window) : RecordingView(window->GetSafeHwnd()), window_(window) {}
    // Margins are measured on the window.
    CWnd* GetWnd() override { return window_; }
    int OnObjectRequest(int code, void* data) override {
        (void)data;
        // Codes are kept in the order asked and add up over a test; a test clears them before the
        // step it wants to see alone. The answer is 1 to every request.
        asked.push_back(code);
        return 1;
    }
    std::vector<int> asked;

private:
    CWnd* window_;
};

// A menu the figure showed: its items and those checked.
struct ShownMenu {
    // Command ids in menu order; separators are not listed but judged by looseSeparator.
    std::vector<UINT> items;
    std::vector<UINT> checked;
    // Two separators in a row, or one at either end.
    bool looseSeparator = false;
};

// A page on a real window, so that a figure's message makes the full round: window, handler,
// region, menu. Tests call Page first to build the region with its bars; until then region_ is
// null and messages fall through to CWnd.
class KLineZoomTest : public TechRegionFixture {
protected:
    void SetUp() override {
        TechRegionFixture::SetUp();
        // The screen opens before the window is made on it, and TearDown closes it only after the
        // window is gone.
        screen_.Open();
        window_.CreateEx(0, testsupport::kTestClass, "page", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU());
        page_ = std::make_unique<MenuAskingView>(&window_);
        window_.handler = [this](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            // Looked up at each message, because Page sets the region after SetUp and TearDown
            // resets it while the window still exists.
            if (region_ == nullptr) return std::nullopt;
            if (message == WM_KEYDOWN) {
                // The low word of a key message's lParam is the repeat count, the high word its
                // scan code and flags.
                return region_->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            }
            if (message == WM_RBUTTONUP) {
                // Here wParam carries the type of the menu wanted; it is noted so that a test can
                // check what a figure asked for.
                menuTypes_.push_back(static_cast<UINT>(wParam));
                // These macros keep the sign, which LOWORD and HIWORD would lose for a point left
                // of or above the window.
                return region_->OnContextMenuOfType(static_cast<UINT>(wParam), GET_X_LPARAM(lParam),
                                                    GET_Y_LPARAM(lParam));
            }
            return std::nullopt;
        };
        // The flags are global and outlast a test, so the options are cleared before each test and
        // again after it.
        GetPublicData()->ChartFlags()[0] &= ~kZoomOptions;
    }
    void TearDown() override {
        GetPublicData()->ChartFlags()[0] &= ~kZoomOptions;
        // The region is attached to the page and its window, so it goes first; from here the
        // handler finds a null region.
        region_.reset();
        window_.DestroyWindow();
        screen_.Close();
        TechRegionFixture::TearDown();
    }

    // A daily page of count bars.
    CDrawTechKLine* Page(int count) {
        region_ = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), page_.get(), const_cast<CStockInfo*>(Share()), 3,
                                               CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
        // The page shows the figures and the region as its objects.
        region_->AttachToView(page_.get(), TRUE);
        // The bars arrive as the answer to a request, so the figures are filled and calculated on
        // the same path as with received data.
        Deliver(*region_, BarAnswer(*region_, kPacketBars, Weekdays(count)));
        // The region owns the figure: the pointer ends with region_, at the latest in TearDown or
        // at another call of Page.
        return region_->GetMainFigure();
    }
    // The x of a bar shown by the figure.
    static int X(const CDrawTechKLine& figure, int bar) { return static_cast<int>(figure.GetBarX(bar)); }
    // Runs the action with every popup menu answered by nothing; the menus
    // shown, in order.
    std::vector<ShownMenu> Menus(const std::function<void()>& action) {
        std::vector<ShownMenu> shown;
        // The hook lasts as long as this function. Only popup menus are answered; other modal
        // requests are passed on with an empty optional.
        plat::ModalHook::Scope hook([&shown](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            ShownMenu menu;
            const int count = ::GetMenuItemCount(request.menu);
            for (int i = 0; i < count; ++i) {
                const UINT id = ::GetMenuItemID(request.menu, i);
                if (id == 0) {
                    // A separator has id 0. The test for the first place comes first, so the item
                    // before it is never looked up at index -1.
                    const bool edge = i == 0 || i == count - 1 || ::GetMenuItemID(request.menu, i - 1) == 0;
                    menu.looseSeparator = menu.looseSeparator || edge;
                    continue;
                }
                menu.items.push_back(id);
                // Looked up by command id and not by position; a radio mark counts as checked too.
                if ((::GetMenuState(request.menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0) menu.checked.push_back(id);
            }
            shown.push_back(menu);
            // 0 means that nothing was chosen, so showing a menu starts no command and a test
            // sends the command itself.
            return 0;
        });
        action();
        return shown;
    }

    // The option bits each test starts without; 0x20 is the one the stretch test sets to anchor
    // the bars on the right.
    static constexpr std::uint32_t kZoomOptions = 0x20 | 0x40 | 0x1000;

    ZoomScreen screen_;
    ZoomPageWindow window_;
    std::unique_ptr<MenuAskingView> page_;
    std::unique_ptr<OpenRegion> region_;
    std::vector<UINT> menuTypes_;
};

TEST(KLineZoomRuleTest, AZoomedPitchTakesThreeQuartersOfItsGapAsBody) {
    struct Case {
        float pitch;
        float body;
    } cases[] = {{20.0f, 14.0f}, {4.5f, 2.0f}, {4.0f, 3.0f}, {2.0f, 1.0f}, {0.5f, -0.5f}};
    // The rows up to 4 fit the pitch less 1, which falls below zero for 0.5. The rows above fit
    // three quarters cut down to an even number: 20 gives 15 and then 14, 4.5 gives 3.375 and then
    // 2.
    for (const Case& c : cases) EXPECT_EQ(CDrawTechKLine::BodyWidthForPitch(c.pitch), c.body) << c.pitch;
}

TEST_F(KLineZoomTest, ASelectionZoomsEveryFigureAndEscStepsBack) {
    CDrawTechKLine* main = Page(300);
    const float pitch = main->GetBarPitch();
    const int first = main->GetFirstBar();
    EXPECT_EQ(region_->GetZoomMenuText(), CString("返回(&B)"));

    // Bars first + 10 to first + 49 selected from left to right or back.
    EXPECT_EQ(main->ZoomToSelection(X(*main, first + 49), 100, X(*main, first + 10), 120, nullptr), 1);
    // Both ends count, so the value is 49 - 10 + 1 = 40 bars; second holds the last of them,
    // although the drag began there.
    const ZoomRecord& record = main->GetZoomRecord();
    EXPECT_EQ(record.kind, ZoomRecord::kFitBars);
    EXPECT_EQ(record.value, 40.0f);
    EXPECT_EQ(record.second, static_cast<float>(first + 49));
    // The new pitch spreads the 40 bars over the plot's width less 2 pixels.
    const float zoomed = (main->GetChartPainter()->GetDrawArea().Width() - 2) / 40.0f;
    // The zoom goes to the figures of the region and not only to the one dragged in: pitch and
    // cursor must agree, or the panes would no longer line up.
    for (CDrawTechKLine* figure : {main, region_->GetFigure(CCutTechAnalysis::kMacdFigureId)}) {
        EXPECT_FLOAT_EQ(figure->GetBarPitch(), zoomed);
        EXPECT_EQ(figure->GetCursorBar(), first + 49);
    }
    EXPECT_EQ(main->GetBodyWidth(), CDrawTechKLine::BodyWidthForPitch(zoomed));
    ASSERT_EQ(region_->GetZoomStack().size(), 1u);
    // What is stacked is the way back, a record that sets the old pitch, and not the zoom just
    // made. The menu's text follows from whether the stack holds anything.
    EXPECT_EQ(region_->GetZoomStack().back().kind, ZoomRecord::kSetPitch);
    EXPECT_EQ(region_->GetZoomMenuText(), CString("取消放大(&B)"));

    EXPECT_EQ(region_->OnCursorKey(VK_ESCAPE, 1, 0, page_.get()), 1);
    // Compared exactly: the old pitch is stored and put back, not worked out from the zoomed one.
    EXPECT_EQ(main->GetBarPitch(), pitch);
    EXPECT_TRUE(region_->GetZoomStack().empty());
    EXPECT_EQ(region_->OnCursorKey(VK_ESCAPE, 1, 0, page_.get()), 0) << "nothing left to step back to";
}

TEST_F(KLineZoomTest, RefusedSelectionsOnlyRepaintTheFigure) {
    CDrawTechKLine* main = Page(300);
    const int first = main->GetFirstBar();
    // Building the page has already caused repaints, and only those of the refused selection are
    // to be counted.
    page_->repaints.clear();
    EXPECT_EQ(main->ZoomToSelection(X(*main, first + 5), 10, X(*main, first + 5), 10, nullptr), 0) << "one bar";
    // Exactly one repaint over the whole figure, which also removes the selection drawn during the
    // drag.
    EXPECT_EQ(page_->UpdatesOf(main), (std::vector<CRect>{main->GetRect()}));

    // At the largest pitch a selection zooms no further.
    ZoomRecord largest{ZoomRecord::kSetPitch, 80.0f, static_cast<float>(main->GetBarCount() - 1), nullptr};
    // Applied to the figure directly, which pushes nothing on the region's stack; the check for an
    // empty stack below relies on that.
    main->ApplyZoomRecord(&largest);
    // Read again, since the new pitch has changed which bars are shown.
    const int shown = main->GetFirstBar();
    EXPECT_EQ(main->ZoomToSelection(X(*main, shown), 10, X(*main, shown + 3), 10, nullptr), 0);
    EXPECT_EQ(main->GetBarPitch(), 80.0f);
    EXPECT_TRUE(region_->GetZoomStack().empty());
}

// With the action kActionSelectionDrawn the selection is not zoomed at once. The figure sends a
// right button release with type 38 to the window, the handler passes it to the region, and the
// region shows the menu. The selection is kept meanwhile, so that the command chosen later can
// still use it.
TEST_F(KLineZoomTest, ASelectionEndedByTheRightButtonAsksForItsMenuAndZoomsOnItsCommand) {
    CDrawTechKLine* main = Page(300);
    const int first = main->GetFirstBar();
    // Passed by address; the tests that pass null instead zoom without a menu.
    const BYTE drawn = CDrawTechKLine::kActionSelectionDrawn;
    std::vector<ShownMenu> menus =
        Menus([&] { EXPECT_EQ(main->ZoomToSelection(X(*main, first), 50, X(*main, first + 19), 90, &drawn), 1); });
    EXPECT_EQ(menuTypes_, (std::vector<UINT>{38}));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items, (std::vector<UINT>{28714, 28716, 28739}));
    EXPECT_TRUE(region_->GetZoomStack().empty()) << "nothing zoomed before 放大";
    // 阶段统计 reads the selection back: the twenty bars.
    IntervalStats stats;
    // from and to are left at their defaults, so the statistics take the kept selection: first to
    // first + 19, twenty bars with both ends.
    ASSERT_EQ(main->GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 20);
    EXPECT_EQ(stats.from, static_cast<std::int32_t>(main->GetBars()[first].time));
    EXPECT_EQ(stats.to, static_cast<std::int32_t>(main->GetBars()[first + 19].time));

    EXPECT_EQ(main->OnCommand(28714, 0), 1);
    // The command zooms just as a direct selection does: the plot's width less 2 over the 20 bars.
    EXPECT_FLOAT_EQ(main->GetBarPitch(), (main->GetChartPainter()->GetDrawArea().Width() - 2) / 20.0f);
    EXPECT_EQ(region_->GetZoomStack().size(), 1u);
}

TEST_F(KLineZoomTest, AStretchStepsThePitchAndItsStartEmptiesTheZoomStack) {
    CDrawTechKLine* main = Page(600);
    // A known pitch to start from, with the last bar as the end.
    ZoomRecord four{ZoomRecord::kSetPitch, 4.0f, static_cast<float>(main->GetBarCount() - 1), nullptr};
    main->ApplyZoomRecord(&four);
    // Read before the stretch, because the number of bars shown falls as the pitch grows.
    const int shown = main->GetShownCount();
    ZoomRecord stretch{ZoomRecord::kStepPitch, 50.0f, static_cast<float>(main->GetEndIndex()), nullptr};
    EXPECT_EQ(main->ZoomBy(&stretch), 1);
    // The distance stretched is shared out over the bars shown: with 100 of them, 50 pixels would
    // add 0.5 to each pitch.
    EXPECT_FLOAT_EQ(main->GetBarPitch(), 4.0f + 50.0f / shown);
    EXPECT_EQ(main->ZoomBy(&stretch), 1);
    ZoomRecord same{ZoomRecord::kStepPitch, 0.0f, 0.0f, nullptr};
    EXPECT_EQ(main->ZoomBy(&same), 0) << "a pitch that does not change is refused";
    // A step that leads past the largest pitch is refused as a whole and not cut down to the
    // limit.
    ZoomRecord beyond{ZoomRecord::kStepPitch, 100000.0f, 0.0f, nullptr};
    EXPECT_EQ(main->ZoomBy(&beyond), 0) << "beyond the largest pitch";

    // Right-anchored, the last position lies at the plot's right edge.
    GetPublicData()->ChartFlags()[0] |= 0x20;
    ZoomRecord anchored{ZoomRecord::kStepPitch, 50.0f, 500.0f, nullptr};
    ASSERT_EQ(main->ZoomBy(&anchored), 1);
    // Position 500 is the exclusive end, so the last bar shown is 499 and the first is 500 less
    // the count shown.
    EXPECT_EQ(main->GetFirstBar(), 500 - main->GetShownCount());
    // One pitch beyond the x of the last bar has to be the plot's right edge, with no gap left
    // there.
    EXPECT_FLOAT_EQ(main->GetBarX(main->GetFirstBar() + main->GetShownCount() - 1) + main->GetBarPitch(),
                    static_cast<float>(main->GetChartPainter()->GetDrawArea().right));

    // The first step of a stretch sends the reset that empties the stack.
    main->ZoomToSelection(X(*main, main->GetFirstBar()), 10, X(*main, main->GetFirstBar() + 30), 10, nullptr);
    // Guards the check below: an empty stack proves nothing unless something was on it.
    ASSERT_FALSE(region_->GetZoomStack().empty());
    const BYTE start = CDrawTechKLine::kActionStretchStart;
    // The answer is 0 although the call did its work; for this action it does not mean a refusal.
    EXPECT_EQ(main->ZoomToSelection(20, 0, 0, 0, &start), 0);
    EXPECT_TRUE(region_->GetZoomStack().empty());
}

TEST_F(KLineZoomTest, ADragInTheTimeAxisMovesTheFirstBarOfEveryFigure) {
    CDrawTechKLine* main = Page(300);
    // A pitch of 10 with the end at 150 leaves bars on both sides, so that the drag has room.
    ZoomRecord ten{ZoomRecord::kSetPitch, 10.0f, 150.0f, nullptr};
    main->ApplyZoomRecord(&ten);
    CDrawTechKLine* macd = region_->GetFigure(CCutTechAnalysis::kMacdFigureId);
    // A record applied to one figure changes that figure only, so the second one is brought to the
    // same state by hand.
    macd->ApplyZoomRecord(&ten);
    const BYTE scroll = CDrawTechKLine::kActionAxisScroll;
    // Kept before the drag, since both figures are checked against it afterwards.
    const int first = main->GetFirstBar();
    // Dragging 5 bars to the right shows bars 5 further left.
    EXPECT_EQ(main->PanBy(1, X(*main, first + 20), 0, X(*main, first + 25), 0, &scroll), 1);
    EXPECT_EQ(main->GetFirstBar(), first - 5);
    EXPECT_EQ(macd->GetFirstBar(), first - 5);
    // A drag is counted in bars and not in pixels, so a move that stays on one bar does nothing.
    EXPECT_EQ(main->PanBy(1, X(*main, first + 20), 0, X(*main, first + 20), 0, &scroll), 0) << "no bar moved";

    // A step to bar 0, or within 2 bars of the end shown, is refused.
    const int now = main->GetFirstBar();
    // Dragging from bar now to bar 2 * now would move the first bar back by now, that is to 0.
    EXPECT_EQ(main->PanBy(1, X(*main, now), 0, X(*main, now + now), 0, &scroll), 0);
    const int end = main->GetEndIndex();
    // The first bar would move forward by (end - 1) - (now + 1), which puts it at end - 2, too
    // near the end.
    EXPECT_EQ(main->PanBy(1, X(*main, end - 1), 0, X(*main, now + 1), 0, &scroll), 0);
    EXPECT_EQ(main->GetFirstBar(), now);
}

TEST_F(KLineZoomTest, PanModeMovesTheValueWindowAndEscLeavesIt) {
    CDrawTechKLine* main = Page(300);
    // Kept before pan mode begins, to show at the end that leaving it brings back the axis of the
    // series.
    const double seriesMax = main->GetMaxValue().value;
    page_->SetViewFlags(viewflag::kPanMode, FALSE);
    const BYTE start = CDrawTechKLine::kActionPanStart;
    // The start action sets up the value window that later drags move; its span must not be 0,
    // since pixels are turned into values with it.
    EXPECT_EQ(main->PanBy(2, 0, 0, 0, 0, &start), 1);
    ASSERT_NE(main->GetPanSpan(), 0);
    const int top = main->GetPanTop();
    const int bottom = main->GetPanBottom();
    const double max = main->GetMaxValue().value;

    // Dragging the bars 10 pixels down shows values 10 pixels higher.
    const int x = X(*main, main->GetFirstBar() + 5);
    main->PanBy(1, x, 100, x, 110, nullptr);
    // Top and bottom move by the same 110 - 100 = 10 pixels, so the span and with it the scale
    // stay as they were.
    EXPECT_EQ(main->GetPanTop(), top + 10);
    EXPECT_EQ(main->GetPanBottom(), bottom + 10);
    EXPECT_GT(main->GetMaxValue().value, max);
    // The moving average drawn over the bars follows their window, in
    // whole prices where the bars count in their unit.
    CDrawTechKLine* average = region_->GetFigure(region_->FindGroupOf(nullptr)->GetMemberIds()[1]);
    // Only a figure that shares the bars' area follows their window; the test means nothing for
    // any other.
    ASSERT_TRUE(average->IsSharedArea());
    for (const bool top : {false, true}) {
        // Bars and average count in different units: with a unit of 1000, a bar value of 10000 is
        // the average's 10.0.
        const double bars = (top ? main->GetMaxValue() : main->GetMinValue()).value / main->UnitOrOne();
        EXPECT_NEAR((top ? average->GetMaxValue() : average->GetMinValue()).value, bars, 1e-6);
    }
    // The bars pushed past the pane are cut at its edge.
    main->PanBy(1, x, 100, x, 200, nullptr);
    plat::RecordingDC dc(800, 600);
    main->Draw(&dc, main->GetRect());
    const CRect area = main->GetRect();
    const std::vector<plat::DrawRecord> lines = dc.RecordsOf(plat::DrawOp::Line);
    // True for a line with any point below the pane.
    const auto past = [&area](const plat::DrawRecord& line) {
        return std::ranges::any_of(line.points, [&area](POINT p) { return p.y > area.bottom; });
    };
    // Without this the loop below could find no such line and pass without having checked one.
    ASSERT_TRUE(std::ranges::any_of(lines, past)) << "the drag pushed bars below the pane";
    for (const plat::DrawRecord& line : lines) {
        // The points themselves stay outside the pane; it is the clip box in force at drawing that
        // must lie within it.
        if (past(line)) { EXPECT_TRUE(line.clipBox.top >= area.top && line.clipBox.bottom <= area.bottom); }
    }

    // A double click refits the window to the bars shown.
    BYTE action = 0xFF;
    EXPECT_EQ(main->OnLButtonDblClk(1, x, 100, &action), 1);
    EXPECT_EQ(action, CDrawTechKLine::kActionRefit);
    // The window is back where it stood before both drags.
    EXPECT_EQ(main->GetPanTop(), top);

    // Esc ends pan mode here and has no zoom to step back from.
    EXPECT_EQ(region_->OnCursorKey(VK_ESCAPE, 1, 0, page_.get()), 1);
    EXPECT_FALSE(page_->TestViewFlags(viewflag::kPanMode));
    EXPECT_EQ(main->GetMaxValue().value, seriesMax) << "the value axis is the series' again";
}

TEST_F(KLineZoomTest, AReplayHidesTheBarsAfterItsPositionAndRestoresThePitch) {
    CDrawTechKLine* main = Page(300);
    // A pitch unlike the replay's own, so that its return at the end can be seen.
    ZoomRecord forty{ZoomRecord::kSetPitch, 40.0f, 299.0f, nullptr};
    main->ApplyZoomRecord(&forty);
    const int end = main->GetEndIndex();
    main->BeginReplay();
    EXPECT_TRUE(main->IsReplaying());
    EXPECT_EQ(main->GetReplayTotal(), end);
    EXPECT_EQ(main->GetBarPitch(), 6.0f);
    // Plain three quarters of 6; the even width of the zoom rule is not used for a replay.
    EXPECT_EQ(main->GetBodyWidth(), 4.5f);
    EXPECT_EQ(main->GetFirstBar(), 0);

    // Steps past the end are cut to the last bar, and the window then shows the bars up to it.
    main->ReplayStep(end + 100);
    EXPECT_EQ(main->GetReplayPosition(), end) << "the end stops a step";
    EXPECT_EQ(main->GetReplayFirst(), end - main->GetShownCount());
    EXPECT_EQ(main->GetFirstBar(), main->GetReplayFirst());
    // From the end back by end - 3 reaches bar 3. That lies before the first bar shown, so the
    // window moves to begin with it.
    main->ReplayStep(-end + 3);
    EXPECT_EQ(main->GetReplayFirst(), 3) << "stepping back before the first bar shown scrolls back";
    EXPECT_EQ(main->GetFirstBar(), 3);

    BarDateTime time;
    ASSERT_TRUE(main->GetBarTime(10, &time));
    // Eleven weekdays end with index 10, so the key of the last one is the key of bar 10.
    EXPECT_EQ(EncodeBarTime(CCutTechAnalysis::kPeriodDay, time), static_cast<std::uint32_t>(Weekdays(11).back().time));
    EXPECT_EQ(main->FindReplayBar(time), 10);
    time.day = static_cast<WORD>(time.day + 1);
    EXPECT_EQ(main->FindReplayBar(time), 11) << "the nearest bar";

    main->EndReplay();
    EXPECT_FALSE(main->IsReplaying());
    EXPECT_EQ(main->GetBarPitch(), 40.0f);
    // Pitch and body width both return to those from before the replay, not to those of a new
    // calculation for 6.
    EXPECT_EQ(main->GetBodyWidth(), 30.0f);
}

TEST_F(KLineZoomTest, TitlesAxisAndPeriodBoxShowTheirMenus) {
    Page(300);
    CDrawTechKLine* main = region_->GetMainFigure();
    CDrawTechKLine* macd = region_->GetFigure(CCutTechAnalysis::kMacdFigureId);
    BYTE action = 0xFF;
    const CRect title = macd->GetTitleRect();
    std::vector<ShownMenu> menus =
        Menus([&] { EXPECT_EQ(macd->OnRButtonDown(2, title.left + 2, title.top + 2, page_.get(), &action), 1); });
    EXPECT_EQ(action, CDrawTechKLine::kActionTitle);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items, (std::vector<UINT>{28719, 28722, 28720, 28721, 28723, 28735}));

    const CRect mainTitle = main->GetTitleRect();
    menus = Menus([&] { main->OnRButtonDown(2, mainTitle.left + 2, mainTitle.top + 2, page_.get(), &action); });
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].checked, (std::vector<UINT>{28724})) << "the chart type's radio mark";

    // The value axis of a share: no "反汇率", the scale's mark.
    CChartPainter* painter = main->GetChartPainter();
    // The values stand in the right or the left margin, depending on the painter's flags; the
    // point has to be taken in the one in use.
    const CRect axis = painter->GetMarginRect(painter->HasFlags(CChartPainter::kRightMargin) ? CChartPainter::kRightMargin
                                                                                            : CChartPainter::kLeftMargin);
    menus = Menus([&] { EXPECT_EQ(main->OnRButtonDown(2, axis.left + 2, axis.top + 40, page_.get(), &action), 1); });
    EXPECT_EQ(action, CDrawTechKLine::kActionValueArea);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items, (std::vector<UINT>{28732, 28733, 28744, 28745, 28746, 28747, 28736, 28737, 28738}));
    EXPECT_EQ(menus[0].checked, (std::vector<UINT>{28732}));
    // A left click there is taken without a menu.
    menus = Menus([&] { EXPECT_EQ(main->OnLButtonDown(1, axis.left + 2, axis.top + 40, &action), 1); });
    EXPECT_TRUE(menus.empty());

    // The period box: the periods without "180分钟线".
    const CRect box = region_->PeriodBoxRect();
    // The period box belongs to the region, but its clicks are handled by the bottom figure.
    CDrawTechKLine* bottom = region_->GetBottomFigure();
    menus = Menus([&] { EXPECT_EQ(bottom->OnLButtonDown(1, box.left + 5, box.top + 5, &action), 1); });
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items, (std::vector<UINT>{30013, 30038, 29844, 29845, 29846, 29847, 29848, 29849, 29850, 29851,
                                                 29852}));
    EXPECT_FALSE(menus[0].looseSeparator) << "the separator of \"180分钟线\" goes with it";
}

TEST_F(KLineZoomTest, ContextMenusFollowTheFigureAndTheRegionLeavesPlainOnesToThePage) {
    CDrawTechKLine* main = Page(300);
    CDrawTechKLine* macd = region_->GetFigure(CCutTechAnalysis::kMacdFigureId);
    BYTE action = 0xFF;
    const CRect area = macd->GetChartPainter()->GetDrawArea();
    // Four releases but only three menus: the plain one, type 0, inside the pane answers 0 and
    // shows nothing.
    std::vector<ShownMenu> menus = Menus([&] {
        EXPECT_EQ(macd->OnContextMenu(38, area.left + 20, area.top + 20, page_.get(), &action), 1);
        EXPECT_EQ(macd->OnContextMenu(2, area.left + 20, area.top + 20, page_.get(), &action), 1);
        EXPECT_EQ(main->OnContextMenu(2, area.left + 20, 200, page_.get(), &action), 1);
        EXPECT_EQ(macd->OnContextMenu(0, area.left + 20, area.top + 20, page_.get(), &action), 0);
    });
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].items.front(), 28714u) << "a selection's menu whatever the figure";
    EXPECT_EQ(menus[1].items.front(), 28719u);
    EXPECT_EQ(menus[2].items.front(), 28724u);
    // The region offers a plain release to the page's own menu.
    menus = Menus([&] { EXPECT_EQ(region_->OnContextMenuOfType(0, area.left + 20, area.top + 20), 0); });
    // An answer of 0 leaves the release to the page, so no menu may have been shown before it.
    EXPECT_TRUE(menus.empty());
    // On the title the view's hook shows the figure's menu.
    const CRect title = macd->GetTitleRect();
    page_->asked.clear();
    EXPECT_EQ(macd->OnContextMenu(0, title.left + 2, title.top + 2, page_.get(), &action), 1);
    // The figure does not show this menu itself but asks the view with a request; the recording
    // view answers 1, and so does the figure.
    EXPECT_EQ(page_->asked, (std::vector<int>{26006}));
}

TEST_F(KLineZoomTest, ADoubleClickUnderAnExRightsBarOpensTheFinanceDataWithinThreeBars) {
    CDrawTechKLine* main = Page(300);
    ExRightsRecord record{};
    record.date = 20240105;
    record.dividend = 0.5f;
    // Ten bars before the end, so that the cursor can stand up to four bars after it.
    const int marked = main->GetEndIndex() - 10;
    // The region is given the record by address, so it has to live as long as the clicks below.
    region_->MarkBar(marked, kBarHasExRights, kExRightsEventSlot, &record);
    // Five pixels above the bottom of the plot, where the mark of the event is clicked.
    const int y = main->GetChartPainter()->GetDrawArea().bottom - 5;
    // The bars from three before the cursor bar to two after it are searched.
    for (const auto& [offset, asked] :
         {std::pair{2, true}, std::pair{3, true}, std::pair{-2, true}, std::pair{-3, false}, std::pair{4, false}}) {
        // With the cursor at marked + 3 the marked bar is the first one searched, at marked - 2
        // the last. One bar further on either side, + 4 and - 3, it is out of reach.
        const int cursor = marked + offset;
        region_->MoveCursor(cursor, -1, page_.get());
        // Cleared in each pass, so that a request left from the offset before is not taken for
        // this one.
        page_->asked.clear();
        BYTE action = 0xFF;
        main->OnLButtonDblClk(1, X(*main, cursor), y, &action);
        EXPECT_EQ(page_->asked, asked ? std::vector<int>{30019} : std::vector<int>{}) << offset;
    }
}

TEST_F(KLineZoomTest, TheReplayDialogPlaysStepsAndEndsEveryFiguresReplay) {
    CDrawTechKLine* main = Page(300);
    page_->SetPageKind(4);
    // Held by a plain pointer because closing the window must not delete the object; the test
    // deletes it at the end.
    auto* dialog = new CDlgReplay(page_.get(), &window_);
    ASSERT_TRUE(dialog->Create(CDlgReplay::IDD, &window_));
    ASSERT_GE(dialog->GetPlayers().size(), 3u);
    EXPECT_EQ(dialog->GetPlayers().front(), main);
    // Creating the dialog is enough to start the replay; no command was given yet.
    EXPECT_TRUE(main->IsReplaying());
    const int total = main->GetReplayTotal();
    CString text;
    dialog->GetDlgItemText(1007, text);
    EXPECT_EQ(text, CString("0/") + std::to_string(total).c_str());

    // The tool bar: play, a separator, the four steps, a separator, the ends.
    CToolBar& bar = dialog->GetToolBar();
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{40053, 0, 40062, 40055, 40056, 40059, 0, 40060, 40061}));

    dialog->OnPlayCommand(CDlgReplay::kToEnd);
    EXPECT_EQ(main->GetReplayPosition(), total);
    dialog->OnPlayCommand(CDlgReplay::kToStart);
    EXPECT_EQ(main->GetReplayPosition(), 0);
    dialog->OnPlayCommand(CDlgReplay::kFastForward);
    dialog->OnPlayCommand(CDlgReplay::kBack);
    // Started from 0, the fast step and the single step back come to 9 bars.
    EXPECT_EQ(main->GetReplayPosition(), 9);

    // A speed of 0 does not play and keeps 120; 120 bars a minute step
    // every 500 milliseconds.
    dialog->SetDlgItemText(1008, "0");
    // The refused start also writes 120 into the field, so the second play works without typing a
    // speed.
    dialog->OnPlayCommand(CDlgReplay::kPlay);
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_EQ(dialog->GetDlgItemInt(1008), 120u);
    dialog->OnPlayCommand(CDlgReplay::kPlay);
    ASSERT_TRUE(dialog->IsPlaying());
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    bar.GetButtonInfo(0, id, style, image);
    // While playing, the first button becomes the pause button with an image of its own.
    EXPECT_EQ(id, CDlgReplay::kPause);
    EXPECT_EQ(image, 7);
    // 60 seconds over 120 bars is 500 milliseconds a bar, so one second makes two steps: 9 + 2 =
    // 11. The clock is the platform's own and moves only as told here, so no real time is waited.
    plat::Clock::Advance(1000);
    EXPECT_EQ(main->GetReplayPosition(), 11);

    // The date picker's day becomes the position.
    const KLineRecord& day = main->GetBars()[40];
    CDateTimeCtrl* date = static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(1011));
    // A day key is a packed number: 20240315 gives 2024 by / 10000, 3 by / 100 % 100 and 15 by %
    // 100.
    date->SetTime(CTime(day.time / 10000, day.time / 100 % 100, day.time % 100, 0, 0, 0));
    dialog->OnGoToDate();
    EXPECT_EQ(main->GetReplayPosition(), 40);

    // Closing while playing stops the timer and shows every bar again.
    dialog->DestroyWindow();
    // The page's list also holds objects that are not K-line figures, and the cast passes over
    // those.
    for (CKxBase* object : *page_->GetObjectList()) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(object)) {
            EXPECT_FALSE(figure->IsReplaying());
        }
    }
    // Time goes on once more before the delete: a timer left running would still step the closed
    // dialog here.
    plat::Clock::Advance(1000);
    delete dialog;
}


// The prediction dialog on a page of four day bars: closes 9.00, 9.50,
// 10.00 and 10.20, amounts from thousands to hundreds of billions.
class FutureDialogTest : public KLineZoomTest {
protected:
    void SetUp() override {
        KLineZoomTest::SetUp();
        region_ = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), page_.get(), const_cast<CStockInfo*>(Share()), 3,
                                               CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
        region_->AttachToView(page_.get(), TRUE);
        // Amounts are stored in thousands, and each day's falls into a different display unit.
        const struct {
            std::int32_t key, close, amount;
            std::uint32_t volume;
        } days[] = {{kMon, 9000, 5, 100}, {kTue, 9500, 12340, 200}, {kWed, 10000, 300000, 200},
                    {kThu, 10200, 250000000, 300}};
        KLineArray bars;
        for (const auto& day : days) {
            KLineRecord bar = Bar(day.key, day.close, day.volume);
            // The open of the last day thereby equals the close of the day before, 10.00, which
            // makes its open percent 0.00.
            bar.open = 10000;
            bar.amount = day.amount;
            bars.push_back(bar);
        }
        Deliver(*region_, BarAnswer(*region_, kPacketBars, bars));
        // Created after the bars were delivered, since opening it reads the last bar of the block.
        dialog_ = std::make_unique<CFutureDlg>(page_.get(), &window_);
        ASSERT_TRUE(dialog_->Create(CFutureDlg::IDD, &window_));
    }
    void TearDown() override {
        // The dialog works on the page's figures and so goes before the base class takes the
        // region away.
        dialog_->DestroyWindow();
        dialog_.reset();
        KLineZoomTest::TearDown();
    }
    CString Text(UINT id) const {
        CString text;
        dialog_->GetDlgItemText(static_cast<int>(id), text);
        return text.Trim();
    }
    // Setting an edit's text sends its change notice just as typing does, so the linked field is
    // updated at once.
    void Type(UINT id, const char* text) { dialog_->SetDlgItemText(static_cast<int>(id), text); }
    // Calls the handler with a notice made up here: the id of the up-down control and the
    // direction of the step.
    void Spin(UINT id, int delta) {
        NMUPDOWN notice{};
        notice.hdr.idFrom = id;
        notice.iDelta = delta;
        LRESULT result = 0;
        dialog_->OnSpin(id, &notice.hdr, &result);
    }
    // A reference to the live array, so each call sees what the dialog has changed.
    const KLineArray& Working() const { return region_->GetMainBlock()->working; }

    std::unique_ptr<CFutureDlg> dialog_;
};

TEST_F(FutureDialogTest, OpeningShowsTheLastBarAgainstTheOneBeforeAndLinksPricesWithTheirPercents) {
    CComboBox* stocks = static_cast<CComboBox*>(dialog_->GetDlgItem(CFutureDlg::kStockBox));
    ASSERT_EQ(stocks->GetCount(), 1) << "the overlays and indicators of one stock give one item";
    CString item;
    stocks->GetLBText(0, item);
    EXPECT_EQ(item, CString("浦发银行/") + CString(Share()->InitialsView()) + " : 600000");
    EXPECT_EQ(Text(CFutureDlg::kDateLabel), CString("2024年3月14日"));
    EXPECT_EQ(Text(CFutureDlg::kClose), "10.20");
    EXPECT_EQ(Text(CFutureDlg::kOpenPercent), "0.00") << "the open equals the base close";
    // 10.20 against the base of 10.00 is 2%; the volume is 300 against 200, or 50%.
    EXPECT_DOUBLE_EQ(std::atof(Text(CFutureDlg::kClosePercent)), 2.0);
    EXPECT_DOUBLE_EQ(std::atof(Text(CFutureDlg::kVolumePercent)), 50.0);
    // Filling the fields on opening also changes their texts, and that must not count as an edit.
    EXPECT_FALSE(dialog_->IsModified());

    // 10.50 against a base of 10.00 is 5.00; 5 writes 10.50 back and the
    // chain stops at the edit that started it.
    Type(CFutureDlg::kClose, "10.50");
    EXPECT_DOUBLE_EQ(std::atof(Text(CFutureDlg::kClosePercent)), 5.0);
    Type(CFutureDlg::kClosePercent, "5");
    EXPECT_EQ(Text(CFutureDlg::kClose), "10.50");
    // Still the typed 5 and not 5.00: the price written back must not rewrite the percent, or the
    // two fields would go on answering each other.
    EXPECT_EQ(Text(CFutureDlg::kClosePercent), "5");
    EXPECT_TRUE(dialog_->IsModified());
    // The volume pair in the unshown unit: hands.
    Type(CFutureDlg::kVolumePercent, "10");
    // 200 of the base day plus 10% is 220.
    EXPECT_EQ(Text(CFutureDlg::kVolume), "220");

    // Up-down steps of 0.1 keep the decimals; a text without a point has
    // as many decimals as characters.
    Type(CFutureDlg::kClosePercent, "5.00");
    // The second spin belongs to the close percent. Its new value, 5.10, moves the price on as
    // typing would: 10.00 * 1.051 = 10.51.
    Spin(CFutureDlg::kFirstSpin + 1, 1);
    EXPECT_EQ(Text(CFutureDlg::kClosePercent), "5.10");
    EXPECT_EQ(Text(CFutureDlg::kClose), "10.51");
    Type(CFutureDlg::kClosePercent, "12");
    Spin(CFutureDlg::kFirstSpin + 1, -1);
    // The text 12 has two characters and no point, so two decimals are shown: 12 - 0.1 is 11.90.
    EXPECT_EQ(Text(CFutureDlg::kClosePercent), "11.90");
}

TEST_F(FutureDialogTest, AmountsShowInTheUnitOfTheirSizeAndStepsBackThroughTheBars) {
    const struct {
        const char* amount;
        const char* unit;
        std::int32_t key;
    } steps[] = {{"2.50", "千亿", kThu}, {"3.00", "亿", kWed}, {"1234", "万", kTue}, {"5", "千", kMon}};
    // The first day's 250000000 thousands are 2.5 times a hundred billion. Each pass ends with a
    // step back; the last of them, on the first bar, has nowhere to go and leaves the dialog
    // there.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.unit);
        EXPECT_EQ(dialog_->GetEditedBar().time, step.key);
        EXPECT_EQ(Text(CFutureDlg::kAmount), step.amount);
        EXPECT_EQ(Text(CFutureDlg::kAmountUnit), CString(step.unit));
        dialog_->OnPreviousDay();
    }
    EXPECT_FALSE(dialog_->GetDlgItem(CFutureDlg::kPreviousDay)->IsWindowEnabled()) << "no bar before the first";
    EXPECT_EQ(Working().size(), 4u) << "stepping back changes nothing";

    // Read back, the shown number is multiplied by its unit.
    dialog_->OnNextDay();
    dialog_->OnNextDay();
    dialog_->OnNextDay();
    // Three steps forward from Monday over bars that exist reach Thursday without adding one.
    ASSERT_EQ(dialog_->GetEditedBar().time, kThu);
    Type(CFutureDlg::kAmount, "2.5");
    dialog_->ExchangeBar(dialog_->GetDataBlock(), 1);
    // The field's 2.5 times 100000000 thousands, the size of the shown unit, gives back the stored
    // amount.
    EXPECT_EQ(dialog_->GetEditedBar().amount, 250000000);
}

TEST_F(FutureDialogTest, NextDayAppendsAFlatBarAndApplyingAnEarlierBarReplacesItInPlace) {
    CDrawTechKLine* main = region_->GetMainFigure();
    // The dialog stands on the last bar, so the next day does not exist yet and is added with its
    // prices at the last close, 10200.
    dialog_->OnNextDay();
    ASSERT_EQ(Working().size(), 5u);
    // A reference into the array, good only until the array changes; after the apply below the
    // last bar is fetched again.
    const KLineRecord& added = Working().back();
    EXPECT_EQ(added.time, kFri);
    EXPECT_EQ(added.open, 10200);
    EXPECT_EQ(added.high, 10200);
    EXPECT_EQ(added.low, 10200);
    EXPECT_EQ(main->GetBarCount(), 5) << "the region recalculated";
    EXPECT_EQ(Text(CFutureDlg::kDateLabel), CString("2024年3月15日"));

    Type(CFutureDlg::kClose, "10.80");
    EXPECT_EQ(dialog_->OnApply(), 1);
    EXPECT_EQ(Working().back().close, 10800);
    EXPECT_EQ(Working().size(), 5u) << "the same key is replaced";
    // Applying clears the modified state, so a second call has nothing to write.
    EXPECT_EQ(dialog_->OnApply(), 0) << "nothing modified since";

    // An earlier bar edited after stepping back keeps its place.
    dialog_->OnPreviousDay();
    dialog_->OnPreviousDay();
    // Two steps back from the added Friday, over Thursday.
    ASSERT_EQ(dialog_->GetEditedBar().time, kWed);
    Type(CFutureDlg::kClose, "11.00");
    EXPECT_EQ(dialog_->OnApply(), 1);
    ASSERT_EQ(Working().size(), 5u);
    // Both neighbours are checked: the edited bar is found by its key and neither moved to the end
    // nor added twice.
    EXPECT_EQ(Working()[2].time, kWed);
    EXPECT_EQ(Working()[2].close, 11000);
    EXPECT_EQ(Working()[3].time, kThu);
}

TEST_F(FutureDialogTest, ABlockWithoutBarsTakesAZeroedBarOfNowAndAPageWithoutFiguresNone) {
    // The dialog from SetUp was filled from four bars, so it is closed before the block is emptied
    // and a new one is opened.
    dialog_->DestroyWindow();
    region_->GetMainBlock()->working.clear();
    dialog_ = std::make_unique<CFutureDlg>(page_.get(), &window_);
    ASSERT_TRUE(dialog_->Create(CFutureDlg::IDD, &window_));
    // Opening the dialog adds the bar itself, without any command.
    ASSERT_EQ(Working().size(), 1u);
    EXPECT_EQ(Working()[0].close, 0);
    EXPECT_GT(Working()[0].time, 19900101);
    // The base close is 0 here, and the percent shows 0.00 without a division by it.
    EXPECT_EQ(Text(CFutureDlg::kOpenPercent), "0.00");

    MenuAskingView empty(&window_);
    CFutureDlg bare(&empty, &window_);
    ASSERT_TRUE(bare.Create(CFutureDlg::IDD, &window_));
    EXPECT_EQ(static_cast<CComboBox*>(bare.GetDlgItem(CFutureDlg::kStockBox))->GetCount(), 0);
    bare.SetDlgItemText(CFutureDlg::kClose, "12");
    // With no figure there is no data block, so applying refuses and both day steps have to return
    // without touching a bar.
    EXPECT_EQ(bare.OnApply(), 0);
    bare.OnNextDay();
    bare.OnPreviousDay();
    bare.DestroyWindow();
}

TEST(FutureBarKeyTest, NextKeysDateLabelsAndNearestBars) {
    // A minute key is the years since 1990, then month, day, hour and minute in two digits each:
    // 15 March 2024 at 10:00 is 3403151000. That is above the largest signed 32 bit number, so the
    // sum is made unsigned.
    const auto minute = [](int year, int mmdd, int hhmm) {
        return static_cast<std::uint32_t>(year - 1990) * 100000000u + static_cast<std::uint32_t>(mmdd) * 10000u +
               static_cast<std::uint32_t>(hhmm);
    };
    // Intraday keys follow the trading sessions: five minutes after the morning ends at 11:30 is
    // 13:05, and the hour after the close at 15:00 is 10:30 on the next day.
    const struct {
        int period;
        std::uint32_t key, next;
    } keys[] = {
        {6, 20240315, 20240316},
        {6, 20240316, 20240319},  // a Sunday reached steps two more days
        {9, 20241231, 20250101},
        {7, 20240315, 20240322},
        {8, 20240131, 20240229},  // the month's last day
        {1, minute(2024, 315, 1000), minute(2024, 315, 1001)},
        {2, minute(2024, 315, 1130), minute(2024, 315, 1305)},
        {5, minute(2024, 314, 1500), minute(2024, 315, 1030)},
        {11, 20240315, 11},
    };
    for (const auto& c : keys) EXPECT_EQ(NextBarKey(c.period, c.key), c.next) << c.period << " " << c.key;

    CString label;
    // Month, day and hour are written without leading zeros: 102 and 930 give 1/2 and 9:30.
    FormatBarDateLabel(1, minute(2005, 102, 930), label);
    EXPECT_EQ(label, "2005/1/2 9:30");
    FormatBarDateLabel(6, 20240315, label);
    EXPECT_EQ(label, CString("2024年3月15日"));
    // The label still holds the text from before, so an unknown period has to clear it and not
    // just leave it.
    FormatBarDateLabel(11, 20240315, label);
    EXPECT_TRUE(label.IsEmpty());

    KLineDataBlock block;
    // Without bars there is no nearest one, and callers must check for -1 before using the index.
    EXPECT_EQ(FindNearestBar(&block, CCutTechAnalysis::kPeriodDay, 20240313), -1);
    block.working = {Bar(20240311, 1), Bar(20240313, 1), Bar(20240315, 1)};
    EXPECT_EQ(FindNearestBar(&block, CCutTechAnalysis::kPeriodDay, 20240313), 1);
    // The 14th is one day from both the 13th and the 15th, and a later bar replaces an earlier one
    // only when it is nearer.
    EXPECT_EQ(FindNearestBar(&block, CCutTechAnalysis::kPeriodDay, 20240314), 1) << "the first of equals";
    // A key after all bars gives the last one and not -1.
    EXPECT_EQ(FindNearestBar(&block, CCutTechAnalysis::kPeriodDay, 20240401), 2);
}

// What the block reports ask: a stamp expires on another day or once the
// seconds passed; a window is alive until destroyed.
TEST_F(KLineZoomTest, ReportStampsExpireByDayOrSecondsAndWindowsAreAliveUntilDestroyed) {
    const ReportTimeStamp now{0, GetTodayDate(), GetNowTime()};
    EXPECT_FALSE(now.IsExpired(90));
    // The time of day is the same, so only the different date makes this stamp expire.
    EXPECT_TRUE(ReportTimeStamp({0, GetTodayDate() - 1, GetNowTime()}).IsExpired(90));
    plat::Clock::Advance(91 * 1000);
    EXPECT_TRUE(now.IsExpired(90)) << "90 seconds, not an hour and a half";

    EXPECT_EQ(IsTargetWindowAlive(nullptr), 0);
    EXPECT_EQ(IsTargetWindowAlive(&window_), 1);
    // The object itself lives on to the end of the test; it is its destroyed window that makes the
    // answer 0.
    CWnd gone;
    gone.CreateEx(0, testsupport::kTestClass, "gone", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    gone.DestroyWindow();
    EXPECT_EQ(IsTargetWindowAlive(&gone), 0);
}

// The multi-period length: days or minutes from the profile, written on
// OK only.
class MultiPeriodDialogTest : public KLineZoomTest {
protected:
    CString Text(CInputMultiPeriod& dialog, UINT id) {
        CString text;
        dialog.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    void Click(CInputMultiPeriod& dialog, bool checked) {
        // Checking the button from code sends no click notice, so the handler is called here as a
        // click would.
        dialog.CheckDlgButton(CInputMultiPeriod::kMinutesBox, checked ? BST_CHECKED : BST_UNCHECKED);
        dialog.OnMinutesClicked();
    }
    // The default of -1 is no count the dialog stores, so it tells a missing entry from a written
    // one.
    static int Stored(const char* key, int absent = -1) {
        return AfxGetApp()->GetProfileInt(CInputMultiPeriod::kSection, key, absent);
    }
};

TEST_F(MultiPeriodDialogTest, TheKindReloadsItsStoredCountAndOnlyOkWritesTheProfile) {
    // A null key removes the whole section, so values from an earlier run cannot stand in for the
    // defaults checked next.
    AfxGetApp()->WriteProfileString(CInputMultiPeriod::kSection, nullptr, nullptr);
    {
        CInputMultiPeriod dialog(&window_);
        ASSERT_TRUE(dialog.Create(CInputMultiPeriod::IDD, &window_));
        // With nothing stored the dialog starts with 10 days; the minutes have their own default,
        // 3.
        EXPECT_EQ(Text(dialog, CInputMultiPeriod::kCountEdit), "10");
        EXPECT_EQ(Text(dialog, CInputMultiPeriod::kUnitText), CString("日"));
        EXPECT_EQ(dialog.IsDlgButtonChecked(CInputMultiPeriod::kMinutesBox), 0u);
        Click(dialog, true);
        EXPECT_EQ(Text(dialog, CInputMultiPeriod::kCountEdit), "3");
        EXPECT_EQ(Text(dialog, CInputMultiPeriod::kUnitText), CString("分"));
        dialog.SetDlgItemText(CInputMultiPeriod::kCountEdit, "25");
        Click(dialog, false);
        EXPECT_EQ(Text(dialog, CInputMultiPeriod::kCountEdit), "10") << "the stored days, not the typed 25";
        dialog.SetDlgItemText(CInputMultiPeriod::kCountEdit, "25");
        // Sent as the message of the Cancel button, so the dialog's own command handling runs.
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        dialog.DestroyWindow();
    }
    EXPECT_EQ(Stored(CInputMultiPeriod::kKindKey), -1) << "cancel writes nothing";
    EXPECT_EQ(Stored(CInputMultiPeriod::kDaysKey), -1);

    std::vector<CString> boxes;
    // The message box of a wrong input would otherwise wait for an answer; the hook answers OK and
    // keeps its text to be counted.
    plat::ModalHook::Scope answers([&boxes](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes.push_back(request.text);
        return IDOK;
    });
    CInputMultiPeriod dialog(&window_);
    ASSERT_TRUE(dialog.Create(CInputMultiPeriod::IDD, &window_));
    Click(dialog, true);
    dialog.SetDlgItemText(CInputMultiPeriod::kCountEdit, "x5");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes.size(), 1u) << "not an integer";
    // The refused input leaves the dialog usable and the profile untouched: the kind is not
    // written ahead of the count.
    EXPECT_EQ(Stored(CInputMultiPeriod::kKindKey), -1);
    dialog.SetDlgItemText(CInputMultiPeriod::kCountEdit, "15");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Stored(CInputMultiPeriod::kKindKey), 1);
    EXPECT_EQ(Stored(CInputMultiPeriod::kMinutesKey), 15);
    // Only the count of the chosen kind is written; the days stay absent.
    EXPECT_EQ(Stored(CInputMultiPeriod::kDaysKey), -1);
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace klinetest
