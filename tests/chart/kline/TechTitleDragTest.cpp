/*
 * Checks dragging a figure by its title: which target a mouse position stands for, and what the
 * drop does to the panes. DragTitle plays a press, moves and a release through the test backend
 * and runs the region's drag from the window's button-down handler; the panes are then compared as
 * lists of figure ids. The shared formula objects are set up once for the suite, before the first
 * region is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/ui/UiTest.h"

namespace klinetest {
namespace {

// A K-line region of three panes (0-300, 301-363, 364-450) on a window at
// the screen's origin.
class TechTitleDragTest : public testsupport::UiTest {
protected:
    static void SetUpTestSuite() {
        // The static keeps this to one run per process even if the suite is set up again, as
        // happens when tests are repeated. It comes first because the next call is handed the
        // public data.
        [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems();
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    }

    void SetUp() override {
        UiTest::SetUp();
        // A popup has no border, so at the origin client and screen coordinates agree and the
        // points below can be read as region coordinates. At 800 x 600 it is larger than the
        // region's 600 x 450, which leaves room for a drop inside the view but on no pane.
        window_ = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, HWND(), testsupport::kNoDoubleClickClass);
        view_ = std::make_unique<charttest::RecordingView>(window_);
        CStockInfo stock;
        stock.code.marketType = 0x1101;
        stock.code.SetCode("600000");
        region_ = std::make_unique<CCutTechAnalysis>(CRect(0, 0, 600, 450), view_.get(), &stock, 3, 6, 0, 0, nullptr);
        region_->AddType(CKxBase::kTypeClickable);
    }

    // Presses on the figure's title at from, moves to the points and
    // releases; what the drag answered.
    int DragTitle(DWORD id, POINT from, std::vector<POINT> moves) {
        // Stays -1 if the press never reaches the handler, so that case cannot pass for a drag
        // that answered 0.
        int result = -1;
        Handle(window_, WM_LBUTTONDOWN, [&](HWND, UINT, WPARAM, LPARAM at) -> std::optional<LRESULT> {
            result = region_->DragFigureTitle(id, GET_X_LPARAM(at), GET_Y_LPARAM(at));
            return 0;
        });
        // The whole gesture is given before Pump, so that the drag started by the press finds its
        // moves and its release waiting.
        backend_->MouseDown(from);
        for (POINT to : moves) backend_->MouseMove(to);
        // Without moves the release is at the press point, which makes a plain click.
        backend_->MouseUp(moves.empty() ? from : moves.back());
        Pump();
        return result;
    }

    std::vector<std::vector<DWORD>> Panes() const {
        std::vector<std::vector<DWORD>> panes;
        for (const auto& group : region_->GetGroups()) panes.push_back(group->GetMemberIds());
        return panes;
    }

    HWND window_ = HWND();
    // Declared before region_ and so destroyed after it, since the region was given a bare pointer
    // to it.
    std::unique_ptr<charttest::RecordingView> view_;
    std::unique_ptr<CCutTechAnalysis> region_;
};

TEST_F(TechTitleDragTest, TheTargetFollowsThePaneStripsUnderTheMouse) {
    const DWORD vol = CCutTechAnalysis::kVolumeFigureId;
    const DWORD macd = CCutTechAnalysis::kMacdFigureId;
    const DWORD main = CCutTechAnalysis::kMainFigureId;
    struct Case {
        int y;
        DWORD dragged;
        DWORD target;
        BOOL newPane;
    } cases[] = {
        {5, macd, CCutTechAnalysis::kFirstPaneTarget, FALSE},
        {100, macd, main, FALSE},
        {340, vol, vol, FALSE},
        {340, macd, vol, FALSE},
        // The top strip of a pane: a new pane above it, or above the pane
        // above for a figure dragged up from below.
        {310, main, vol, TRUE},
        {310, macd, main, TRUE},
        {440, vol, CCutTechAnalysis::kLastPaneTarget, FALSE},
        {400, vol, macd, FALSE},
        {500, vol, static_cast<DWORD>(-1), FALSE},
    };
    for (const Case& c : cases) {
        // Neither TRUE nor FALSE, so a call that leaves the flag unset fails the comparison.
        BOOL newPane = 2;
        EXPECT_EQ(region_->HitTestGroupTitle(100, c.y, c.dragged, &newPane), c.target) << c.y;
        EXPECT_EQ(newPane, c.newPane) << c.y;
    }
    BOOL newPane = 2;
    // y 100 lies in the first pane, but a dragged id that no figure has gets no target.
    EXPECT_EQ(region_->HitTestGroupTitle(100, 100, 0x7777, &newPane), static_cast<DWORD>(-1));
}

TEST_F(TechTitleDragTest, ATitleDroppedOnAPaneJoinsItAndOneDraggedOutOfTheViewIsDeleted) {
    const DWORD vol = CCutTechAnalysis::kVolumeFigureId;
    const DWORD macd = CCutTechAnalysis::kMacdFigureId;
    const std::vector<DWORD> mainPane = Panes()[0];
    // A click without a move answers 0.
    EXPECT_EQ(DragTitle(vol, {100, 310}, {}), 0);
    EXPECT_EQ(DragTitle(vol, {100, 310}, {{100, 200}, {101, 100}}), 1);
    // The dropped figure is expected last in the pane it joins, and its own pane is gone.
    std::vector<DWORD> joined = mainPane;
    joined.push_back(vol);
    EXPECT_EQ(Panes(), (std::vector<std::vector<DWORD>>{joined, {macd}}));
    // Within the view but on no pane, nothing happens.
    EXPECT_EQ(DragTitle(macd, {100, 400}, {{700, 500}}), 0);
    EXPECT_NE(region_->GetFigure(macd), nullptr);
    // x 900 is past the window's width of 800, while the drop at (700, 500) was still inside the
    // window. The deletion answers 1, as a move does.
    EXPECT_EQ(DragTitle(macd, {100, 400}, {{900, 300}}), 1);
    EXPECT_EQ(region_->GetFigure(macd), nullptr);
    EXPECT_EQ(Panes(), (std::vector<std::vector<DWORD>>{joined}));
}

}  // namespace
}  // namespace klinetest
