/*
 * Tests the one shared tip window: when it appears, where, how large, and what makes it go. A
 * request only starts a wait, which the tests run down by advancing the clock, unless a flag asks
 * for the tip at once. A tip shown at once is locked and outlasts pointer moves and clicks, while
 * an ordinary one goes when the pointer leaves it or a press lands elsewhere. The last tests reach
 * the same tip by a registered message, by an anchor point and through the settings layer.
 */
#include <string>

#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/TestWiring.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CKxDataTip.h"
#include "widgets/DataTipApi.h"
#include "widgets/DataTipFlags.h"

namespace widgetstest {
namespace {

class DataTipTest : public WidgetTest {
protected:
    // The pointer rests at a screen point and asks for a tip there.
    CKxDataTip* TipAt(POINT pt, const char* text, DWORD flags = 0) {
        // The move is handled before the request is made, so it can't disturb the wait that the
        // request starts.
        backend_->MouseMove(pt);
        Pump();
        return ShowDataTip(pt.x, pt.y, "标题", text, flags, Owner(), FALSE);
    }
    void MoveTo(POINT pt) {
        backend_->MouseMove(pt);
        Pump();
    }
    static CRect TipRect(CKxDataTip* tip) {
        CRect rect;
        tip->GetWindowRect(&rect);
        return rect;
    }
    static HWND TextArea(CKxDataTip* tip) { return tip->GetDlgItem(CKxDataTip::kTextArea)->m_hWnd; }
};

// Numbered lines with breaks only between them: Lines(2) is "第1行\r\n第2行". A break at the end could
// count as one more line and upset the height checks.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "\r\n" : "") + std::string("第") + std::to_string(i) + "行";
    return text;
}

TEST_F(DataTipTest, AMovingPointerNeverShowsTheTipAndOneRestingForTheDelayDoes) {
    CKxDataTip* tip = nullptr;
    // The steps take 1000 ms in all, longer than the delay of 800, yet no tip shows, because each
    // request starts the wait anew.
    for (int step = 0; step < 10; ++step) {
        tip = TipAt({300 + 3 * step, 300}, "正文");
        plat::Clock::Advance(100);
    }
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->IsWindowVisible());
    // 100 ms have passed since the last step, so this makes 799 and the next millisecond completes
    // the 800.
    plat::Clock::Advance(699);
    EXPECT_FALSE(tip->IsWindowVisible());
    plat::Clock::Advance(1);
    EXPECT_TRUE(tip->IsWindowVisible());
    // Below and right of the pointer.
    EXPECT_EQ(TipRect(tip).TopLeft(), CPoint(327 - 4 + 14, 300 - 2 + 14));
}

TEST_F(DataTipTest, TheTipIsAsWideAsItsLongestLineAndAsHighAsEightLinesAtMost) {
    CKxDataTip* tip = TipAt({100, 100}, "短");
    plat::Clock::Advance(800);
    // One character still gives a tip 138 wide, so the text part has a least width of 130.
    EXPECT_EQ(TipRect(tip).Width(), 130 + 8);

    tip = TipAt({120, 100}, Lines(3).c_str());
    // Read without advancing the clock, so the new size has to be in place as soon as the request
    // returns.
    const int threeLines = TipRect(tip).Height();
    EXPECT_FALSE(GetWindowLong(TextArea(tip), GWL_STYLE) & WS_VSCROLL);
    tip = TipAt({140, 100}, Lines(20).c_str());
    const int twentyLines = TipRect(tip).Height();
    EXPECT_TRUE(GetWindowLong(TextArea(tip), GWL_STYLE) & WS_VSCROLL);
    // Title strip 15, border and margin 4, then the lines.
    const int lineHeight = (threeLines - 19) / 3;
    EXPECT_GT(lineHeight, 0);
    // Twenty lines get the height of eight and a scroll bar for the rest. The height of a line is
    // worked out from the three-line tip, so the check holds for whatever font is in use.
    EXPECT_EQ(twentyLines, 8 * lineHeight + 19);
}

TEST_F(DataTipTest, ATipNearTheOwnersRightEdgeMovesLeftAndKeepsAMarginForThePointer) {
    CKxDataTip* tip = TipAt({990, 300}, "正文");
    plat::Clock::Advance(800);
    ASSERT_TRUE(tip->IsWindowVisible());
    const CRect shown = TipRect(tip);
    CRect owner;
    GetWindowRect(owner_, &owner);
    EXPECT_LE(shown.right, owner.right);
    // The pointer is now to the right of the tip that moved away from it. Five pixels off still
    // counts as on the tip, twelve does not.
    MoveTo({shown.right + 5, shown.top + 5});
    EXPECT_TRUE(tip->IsWindowVisible());
    MoveTo({shown.right + 12, shown.top + 5});
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(DataTipTest, ALockedTipStaysUntilAKeyOtherThanF1OrShiftAndTheLockButtonLocksItAgain) {
    // This flag shows the tip with no wait and locks it.
    CKxDataTip* tip = TipAt({200, 200}, "正文", kDataTipShowNow);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(tip->IsLocked());
    MoveTo({700, 600});
    Click(owner_, {650, 550});
    for (int vk : {VK_F1, VK_SHIFT}) PressKey(vk);
    EXPECT_TRUE(tip->IsWindowVisible());
    PressKey('A');
    EXPECT_FALSE(tip->IsWindowVisible());
    // Hiding also takes the lock off. Otherwise the next tip would start out locked.
    EXPECT_FALSE(tip->IsLocked());

    tip = TipAt({220, 200}, "正文");
    plat::Clock::Advance(800);
    ASSERT_TRUE(tip->IsWindowVisible());
    const HWND lock = tip->GetDlgItem(CKxDataTip::kLockButton)->m_hWnd;
    Click(lock, {7, 7});
    EXPECT_TRUE(tip->IsLocked());
    const HWND close = tip->GetDlgItem(CKxDataTip::kCloseButton)->m_hWnd;
    Click(close, {7, 7});
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_FALSE(tip->IsLocked());
}

TEST_F(DataTipTest, APressOutsideHidesAnUnlockedTipAndAPressInsideDragsIt) {
    CKxDataTip* tip = TipAt({200, 200}, "正文");
    plat::Clock::Advance(800);
    const CRect shown = TipRect(tip);
    // The pointer stays over the tip while it drags it.
    Drag(tip->GetSafeHwnd(), {60, 20}, {80, 28});
    EXPECT_TRUE(tip->IsWindowVisible());
    // The tip moves by the pointer's own path: 80 - 60 across and 28 - 20 down.
    EXPECT_EQ(TipRect(tip).TopLeft(), shown.TopLeft() + CPoint(20, 8));
    Click(owner_, {600, 500});
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(DataTipTest, OpenDataTipSentToTheTipShowsARequestWithAText) {
    CKxDataTip* tip = GetDataTip();
    ASSERT_TRUE(tip);
    MoveTo({400, 400});
    DataTipRequest request{0, "标题", "正文"};
    // Sending waits for the answer, so a request on the stack can be passed by its address. The
    // answer is 1 for a request taken and 0 for one without text.
    EXPECT_EQ(tip->SendMessage(g_msgOpenDataTip, owner_.value, reinterpret_cast<LPARAM>(&request)), 1);
    plat::Clock::Advance(800);
    EXPECT_TRUE(tip->IsWindowVisible());
    DataTipRequest empty{0, "标题", ""};
    EXPECT_EQ(tip->SendMessage(g_msgOpenDataTip, owner_.value, reinterpret_cast<LPARAM>(&empty)), 0);
}

TEST_F(DataTipTest, AnAnchoredTipLiesByItsAlignmentInsideTheMainArea) {
    struct Case {
        POINT at;
        DWORD alignment;
        // Where the tip's window ends up against the point.
        int left;
    };
    // A short text makes the tip's inner part 130 wide. Ending at 500 puts the window's left at
    // 366, starting there at 496. Ending at 50 would give -84, so the tip is pushed right until it
    // lies at -2.
    for (const Case& c : {Case{{500, 300}, kDataTipEndsAtX, 500 - 130 - 4}, Case{{500, 320}, 0, 500 - 4},
                          Case{{50, 300}, kDataTipEndsAtX, 0 - 4 + 2}}) {
        CKxDataTip* tip = ShowDataTip(c.at.x, c.at.y, "", "正文", kDataTipAnchored | c.alignment, Owner(), FALSE);
        // An anchored tip waits 250 ms, not 800.
        plat::Clock::Advance(249);
        EXPECT_FALSE(tip->IsWindowVisible());
        plat::Clock::Advance(1);
        EXPECT_TRUE(tip->IsWindowVisible());
        EXPECT_EQ(TipRect(tip).left, c.left) << c.at.x << " " << c.alignment;
        // The next case expects a hidden tip at first.
        tip->Hide();
    }
}

TEST_F(DataTipTest, TheSettingsLayerShowsAndHidesTheTipAndSetsItsColours) {
    const testsupport::WiredEntry<const DataTipHost*> host(GetFoundationServices().dataTipHost, &WidgetDataTipHost());
    const COLORREF titleBack = RGB(10, 20, 30);
    const COLORREF textBack = RGB(200, 210, 220);
    // Of the six colours only the third and the fifth are given: the text's background and the
    // title's.
    GetDataTipHost()->setStyle(nullptr, nullptr, &textBack, nullptr, &titleBack, nullptr);
    backend_->MouseMove({300, 300});
    ShowDialogTip({300, 300}, "标题", "正文", static_cast<int>(kDataTipShowNow));
    CKxDataTip* tip = GetDataTip();
    ASSERT_TRUE(tip->IsWindowVisible());
    // The new colours are on the screen only once the tip has painted.
    Pump();
    // Three pixels down is inside the title strip, which is 15 high.
    EXPECT_EQ(ScreenPixel(tip->GetSafeHwnd(), {20, 3}), titleBack);
    EXPECT_EQ(ScreenPixel(TextArea(tip), {100, 2}), textBack);
    HideDataTip();
    EXPECT_FALSE(tip->IsWindowVisible());
}

}  // namespace
}  // namespace widgetstest
