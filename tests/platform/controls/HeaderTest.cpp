/*
 * Drives a header control with window messages and simulated mouse input, then checks both what
 * the control answers and what its parent is told. Every test starts with MakeHeader, which ends
 * by emptying the log, so later checks on Codes or Notifications see only what the test itself
 * caused. A handler put on the parent can read the data behind a notification or return a refusal,
 * and the log still records the codes. An item's index and its place from left to right are
 * separate: Width asks by index, while Order lists indexes by place.
 */
#include <vector>

#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kHeaderId = 12;

// A header 300 x 24 at (10, 10) of a recording window with three items
// 60, 80 and 100 wide.
class HeaderTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
    }

    // With these widths the items span 0 to 60, 60 to 140 and 140 to 240, which leaves the last 60
    // pixels of the header empty. The tests' mouse coordinates depend on these edges. Each lParam
    // is 100 plus the first index, so an item can still be recognised after its index changes.
    HWND MakeHeader(DWORD style) {
        const HWND header = MakeControl(WC_HEADER, "", style, {10, 10, 310, 34}, parent_, kHeaderId);
        const char* titles[] = {"代码", "名称", "涨幅"};
        const int widths[] = {60, 80, 100};
        for (int i = 0; i < 3; ++i) {
            HDITEM item;
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
            item.pszText = const_cast<char*>(titles[i]);
            item.cxy = widths[i];
            item.lParam = 100 + i;
            SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        // Pump comes before ClearLog so that notifications and paints still pending from the setup
        // are not counted by the test.
        Pump();
        ClearLog();
        return header;
    }

    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    // Only the width is asked for through the mask, so the other fields of item stay unset. The
    // answer to HDM_GETITEM is not checked, so index must name an existing item.
    static int Width(HWND header, int index) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }

    // Element p of the result is the index of the item shown at place p. The vector is sized from
    // the item count first because the control writes into the caller's buffer.
    static std::vector<int> Order(HWND header) {
        std::vector<int> order(static_cast<std::size_t>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)));
        SendMessage(header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
        return order;
    }

    HWND parent_;
};

TEST_F(HeaderTest, ItemsKeepTheirIndexWhileTheirOrderChanges) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    // Item 2 comes first and is 100 wide, so item 0 moves to 100 to 160 while its index stays 0.
    int swapped[] = {2, 0, 1};
    ASSERT_TRUE(SendMessage(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(swapped)));
    EXPECT_EQ(Order(header), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SendMessage(header, HDM_ORDERTOINDEX, 0, 0), 2);
    RECT rect;
    SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 160);
    // Index 0 appears twice and 2 is missing, so this is not a full ordering and is refused. The
    // order stays 2, 0, 1, which the deletion below builds on.
    int repeated[] = {0, 0, 1};
    EXPECT_FALSE(SendMessage(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(repeated)));

    // Deleting an item renumbers the ones after it.
    SendMessage(header, HDM_DELETEITEM, 0, 0);
    // Taking item 0 out of 2, 0, 1 leaves 2, 1, and both indexes then drop by one.
    EXPECT_EQ(Order(header), (std::vector<int>{1, 0}));
    char text[16] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_LPARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(header, HDM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "名称");
    EXPECT_EQ(item.lParam, 101);
}

TEST_F(HeaderTest, HitTestFindsItemsAndDividers) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    struct Case {
        POINT point;
        UINT flags;
        int item;
    };
    // The dividers lie at 60, 140 and 240. Points 58 and 62 are on either side of the first and
    // both give item 0, the item whose width that divider sets. Point 280 is past the last item
    // but inside the header, so it is nowhere, while 320 is beyond the 300 pixel width and y 40
    // below the 24 pixel height.
    const Case cases[] = {
        {{20, 5}, HHT_ONHEADER, 0},   {{58, 5}, HHT_ONDIVIDER, 0},  {{62, 5}, HHT_ONDIVIDER, 0},
        {{100, 5}, HHT_ONHEADER, 1},  {{238, 5}, HHT_ONDIVIDER, 2}, {{280, 5}, HHT_NOWHERE, -1},
        {{20, 40}, HHT_BELOW, -1},    {{320, 5}, HHT_TORIGHT, -1},
    };
    for (const Case& c : cases) {
        HDHITTESTINFO info;
        info.pt = c.point;
        EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.point.x;
        EXPECT_EQ(info.flags, c.flags) << c.point.x;
    }
}

TEST_F(HeaderTest, DraggingADividerTracksTheWidthAndTellsTheParentInOrder) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    std::vector<int> tracked;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* notify = reinterpret_cast<const NMHEADER*>(lParam);
        // Both codes carry the proposed width in pitem, so one drag from 60 to 90 records 90
        // twice.
        if (notify->hdr.code == HDN_TRACK || notify->hdr.code == HDN_ENDTRACK) tracked.push_back(notify->pitem->cxy);
        return 0;
    });
    Drag(header, {60, 10}, {90, 10});
    // The width itself changes only after tracking has ended, which is why the changing and
    // changed pair comes last.
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    EXPECT_EQ(tracked, (std::vector<int>{90, 90}));
    EXPECT_EQ(Width(header, 0), 90);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(HeaderTest, AParentThatRefusesTrackingKeepsTheWidth) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    Handle(parent_, WM_NOTIFY, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // A nonzero answer to HDN_BEGINTRACK stops the drag before it starts. No later code is
        // sent, and item 1 keeps 80 instead of growing by 60 to 140.
        return reinterpret_cast<const NMHDR*>(lParam)->code == HDN_BEGINTRACK ? 1 : 0;
    });
    Drag(header, {140, 10}, {200, 10});
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINTRACK}));
    EXPECT_EQ(Width(header, 1), 80);
}

TEST_F(HeaderTest, FullDragChangesTheWidthWhileTheDividerMoves) {
    const HWND header = MakeHeader(HDS_BUTTONS | HDS_FULLDRAG);
    // Press, Move and Release are used separately so that the width can be read while the button
    // is still down.
    Press(header, {60, 10});
    Move(header, {75, 10});
    EXPECT_EQ(Width(header, 0), 75);
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    Release(header, {40, 10});
    EXPECT_EQ(Width(header, 0), 40);
}

TEST_F(HeaderTest, AButtonItemIsClickedOnlyWhenReleasedOverIt) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    Click(header, {100, 10});
    // Without this step the next press at the same point could count as the second half of a
    // double click.
    plat::Clock::Advance(1000);  // no double click
    // The release at y 60 is below the header, so the only click reported is the one from Click
    // above.
    Drag(header, {100, 10}, {100, 60});
    const auto notifications = Notifications(parent_);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0], (testsupport::Notification{header, kHeaderId, HDN_ITEMCLICK}));
    // A header without buttons reports no clicks.
    ClearLog();
    SetWindowLong(header, GWL_STYLE, static_cast<LONG>(GetWindowLong(header, GWL_STYLE) & ~HDS_BUTTONS));
    plat::Clock::Advance(1000);
    Click(header, {100, 10});
    EXPECT_TRUE(Codes().empty());
}

TEST_F(HeaderTest, DraggingAnItemMovesItUnlessTheParentRefuses) {
    const HWND header = MakeHeader(HDS_DRAGDROP);
    int refuse = 0;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        return reinterpret_cast<const NMHDR*>(lParam)->code == HDN_ENDDRAG ? refuse : 0;
    });
    // The drop at 230 falls in the right part of item 2, which spans 140 to 240, so item 0 goes
    // last.
    Drag(header, {20, 10}, {230, 10});
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
    EXPECT_EQ(Order(header), (std::vector<int>{1, 2, 0}));
    // The handler captured refuse by reference, so it now answers 1. This second drag picks up
    // item 1, now the leftmost, and the order must not change.
    refuse = 1;
    Drag(header, {20, 10}, {230, 10});
    EXPECT_EQ(Order(header), (std::vector<int>{1, 2, 0}));
}

TEST_F(HeaderTest, OwnerDrawnItemsAreDrawnByTheParent) {
    const HWND header = MakeHeader(HDS_BUTTONS);
    HDITEM item;
    // Only the format is in the mask, so item 1 keeps its width and its lParam of 101, which the
    // parent later receives as itemData.
    item.mask = HDI_FORMAT;
    item.fmt = HDF_OWNERDRAW;
    SendMessage(header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&item));
    std::vector<DRAWITEMSTRUCT> drawn;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The structure is copied because the pointer is good only while the message is being
        // handled.
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    PaintRecorded(header);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].CtlType, ODT_HEADER);
    EXPECT_EQ(drawn[0].CtlID, static_cast<UINT>(kHeaderId));
    EXPECT_EQ(drawn[0].itemID, 1u);
    EXPECT_EQ(drawn[0].itemData, 101u);
    EXPECT_EQ(drawn[0].rcItem.left, 60);
    EXPECT_EQ(drawn[0].rcItem.right, 140);
}

}  // namespace
}  // namespace controlstest
