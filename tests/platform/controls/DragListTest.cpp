/*
 * Checks a list box that MakeDragList has turned into a drag list. Mouse actions on the list make
 * it send the drag message to its parent, and the parent's answers decide whether a drag starts
 * and which cursor shows. The fixture's parent looks up the item under the pointer, records it in
 * notices_ and answers through accept_ or a cursor code. While the pointer rests, dragging
 * messages repeat on plat::Clock, which the tests move forward by hand.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/DragListApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kDragListId = 51;

// One drag list notification: what, and the item under the pointer then.
struct DragNotice {
    UINT code;
    int item;
    friend bool operator==(const DragNotice&, const DragNotice&) = default;
};

// A drag list of thirty items ("item 0" ...) at (40, 20) of a recording
// window, 100 pixels high, whose parent accepts drags, follows them with
// LBItemFromPt (scrolling) and records what it heard.
class DragListTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        // LBS_NOINTEGRALHEIGHT keeps the list at its full 100 pixels; otherwise it would shrink to
        // whole rows, and the points used below would no longer fit.
        list_ = MakeControl(WC_LISTBOX, "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER, {40, 20, 200, 120}, parent_,
                            kDragListId);
        for (int index = 0; index < 30; ++index) {
            const std::string text = "item " + std::to_string(index);
            SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        EXPECT_TRUE(MakeDragList(list_));
        Handle(parent_, plat::DragListMessage(), [this](HWND, UINT, WPARAM id, LPARAM lParam) -> std::optional<LRESULT> {
            EXPECT_EQ(id, static_cast<WPARAM>(kDragListId));
            const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
            EXPECT_EQ(info->hWnd, list_);
            // The last argument allows scrolling, and only for DL_DRAGGING; the start, drop or
            // cancel of a drag must not move the list.
            const int item = LBItemFromPt(list_, info->ptCursor, info->uNotification == DL_DRAGGING);
            notices_.push_back({info->uNotification, item});
            // This answer decides the drag: with FALSE the list box keeps the mouse to itself.
            if (info->uNotification == DL_BEGINDRAG) return accept_;
            if (info->uNotification == DL_DRAGGING) return item < 0 ? DL_STOPCURSOR : DL_MOVECURSOR;
            return 0;
        });
        Pump();
        // Filling and first painting are done by now, so tests find only their own notifications.
        ClearLog();
    }

    // A client point of the list in the middle of an item's row.
    POINT ItemPoint(int index) const {
        // Asks the list for the row's current place, so the point stays right after scrolling.
        RECT rect{};
        SendMessage(list_, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return {30, (rect.top + rect.bottom) / 2};
    }

    LRESULT Top() const { return SendMessage(list_, LB_GETTOPINDEX, 0, 0); }

    HWND parent_;
    HWND list_;
    std::vector<DragNotice> notices_;
    LRESULT accept_ = TRUE;
};

TEST_F(DragListTest, ADragTellsTheParentWhereThePointerIsAndTheSelectionStays) {
    EXPECT_FALSE(MakeDragList(list_));    // once is enough
    EXPECT_FALSE(MakeDragList(parent_));  // no list box
    Press(list_, ItemPoint(1));
    EXPECT_EQ(GetCapture(), list_);
    Move(list_, ItemPoint(2));
    Move(list_, ItemPoint(3));
    // In a plain list box the selection would follow the pointer to item 3; during a drag it stays
    // where the button went down.
    EXPECT_EQ(SendMessage(list_, LB_GETCURSEL, 0, 0), 1);
    Release(list_, ItemPoint(3));
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(notices_, (std::vector<DragNotice>{{DL_BEGINDRAG, 1}, {DL_DRAGGING, 2}, {DL_DRAGGING, 3}, {DL_DROPPED, 3}}));
    EXPECT_EQ(SendMessage(list_, LB_GETCURSEL, 0, 0), 1);
    const auto codes = Notifications(parent_);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back().code, static_cast<UINT>(LBN_SELCHANGE));  // the list box's own click
}

TEST_F(DragListTest, ARefusedDragLeavesTheListBoxItsOwnMouse) {
    accept_ = FALSE;
    Press(list_, ItemPoint(1));
    Move(list_, ItemPoint(3));
    Release(list_, ItemPoint(3));
    // After the refusal, neither the move nor the release is reported.
    EXPECT_EQ(notices_, (std::vector<DragNotice>{{DL_BEGINDRAG, 1}}));
    EXPECT_EQ(SendMessage(list_, LB_GETCURSEL, 0, 0), 3);  // the selection followed the pointer
}

TEST_F(DragListTest, EscOrALostCaptureCancelsTheDrag) {
    Press(list_, ItemPoint(0));
    Move(list_, ItemPoint(2));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(GetCapture(), HWND());
    Release(list_, ItemPoint(2));
    EXPECT_EQ(notices_.back(), (DragNotice{DL_CANCELDRAG, 2}));
    // Begin, one dragging and the cancel make three; the release after Esc adds nothing.
    EXPECT_EQ(notices_.size(), 3u);

    notices_.clear();
    Press(list_, ItemPoint(1));
    // Takes the mouse away from the list in mid-drag. The pointer hasn't moved, so the cancel
    // still names item 1.
    SetCapture(parent_);
    Pump();
    EXPECT_EQ(notices_, (std::vector<DragNotice>{{DL_BEGINDRAG, 1}, {DL_CANCELDRAG, 1}}));
    ReleaseCapture();
}

TEST_F(DragListTest, APointerRestingBelowOrAboveTheListScrollsItByTheRepeatedDragging) {
    const int width = 160;
    Press(list_, ItemPoint(1));
    Move(list_, {30, 130});  // below the list
    // No item is found below the list, so the parent answers DL_STOPCURSOR and the cursor changes
    // to match.
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_NO));
    const LRESULT top = Top();
    EXPECT_EQ(top, 1);  // the move itself scrolled once
    plat::Clock::Advance(1000);
    // 1000 ms hold five repeats of 200 ms, so the top goes from 1 to 6.
    EXPECT_EQ(Top(), top + 5);  // one item per repeat, every 200 ms
    Move(list_, {30, -10});  // above
    plat::Clock::Advance(400);
    // Scrolling turns round above the list: the top goes back by two, from 6 to 4.
    EXPECT_EQ(Top(), top + 5 - 2);
    Move(list_, ItemPoint(Top() + 1));
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_ARROW));
    Release(list_, ItemPoint(Top() + 1));

    // Beside the list nothing is found and nothing scrolls.
    POINT beside{width + 5, 130};
    // LBItemFromPt takes screen coordinates. The point is as low as the one that scrolled before,
    // so only its place beside the list makes the difference.
    ClientToScreen(list_, &beside);
    const LRESULT before = Top();
    EXPECT_EQ(LBItemFromPt(list_, beside, TRUE), -1);
    EXPECT_EQ(Top(), before);
}

TEST_F(DragListTest, DrawInsertPutsAnArrowLeftOfTheItemAndTakesItAway) {
    // Paints the parent plain white, so any other colour left of the list must come from the
    // arrow.
    Handle(parent_, WM_ERASEBKGND, [](HWND hwnd, UINT, WPARAM dc, LPARAM) -> std::optional<LRESULT> {
        RECT client{};
        GetClientRect(hwnd, &client);
        plat::FillSolidRect(HDC(static_cast<DWORD>(dc)), &client, RGB(255, 255, 255));
        return TRUE;
    });
    InvalidateRect(parent_, nullptr, TRUE);
    Pump();
    RECT item{};
    SendMessage(list_, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    POINT tip{0, item.top};
    // The arrow is drawn on the parent, so the top of item 2 is needed in the parent's
    // coordinates.
    MapWindowPoints(list_, parent_, &tip, 1);
    const COLORREF face = RGB(255, 255, 255);
    const auto arrowShows = [&](int y) {
        // Scans the 20 pixels just left of the list, which starts at x 40.
        for (int x = 20; x < 40; ++x) {
            if (ScreenPixel(parent_, {x, y}) != face) return true;
        }
        return false;
    };
    DrawInsert(parent_, list_, 2);
    Pump();
    EXPECT_TRUE(arrowShows(tip.y));
    DrawInsert(parent_, list_, 4);
    Pump();
    // Drawing at item 4 must also wipe the arrow at item 2, or a drag would leave a trail.
    EXPECT_FALSE(arrowShows(tip.y));
    // An index of -1 draws nothing new and takes the last arrow away.
    DrawInsert(parent_, list_, -1);
    Pump();
    for (int y = tip.y - 10; y < tip.y + 50; ++y) EXPECT_FALSE(arrowShows(y)) << y;
}

}  // namespace
}  // namespace controlstest
