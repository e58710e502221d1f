/*
 * Checks a status bar's layout, texts, simple mode, owner-drawn panes, mouse notifications and
 * size grip by sending it messages as a program would. MakeBar stores the bar in a member that the
 * pane helpers then use, so it has to run before them. Expected places are given in the bar's
 * client coordinates, and screen positions are converted before they are compared. Handlers on the
 * parent collect drawing requests and clicked panes, while the test base's log supplies the
 * notifications.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/StatusBarConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kStatusId = 59393;

// A status bar along the bottom of a 400 x 300 window.
class StatusBarTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The window needs a sizing frame, since the grip test drags its corner and maximises it.
        parent_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    }

    // The bar is created with an empty rectangle; the WM_SIZE sent to it makes it take its place
    // along the parent's bottom edge.
    HWND MakeBar(DWORD style = 0) {
        bar_ = MakeControl(STATUSCLASSNAME, "", style, {0, 0, 0, 0}, parent_, kStatusId);
        SendMessage(bar_, WM_SIZE, 0, 0);
        Pump();
        ClearLog();
        return bar_;
    }

    // The rectangle starts zeroed, so a pane the bar does not know gives an empty one unless the
    // bar writes to it.
    CRect PaneRect(int pane) const {
        RECT rect{};
        SendMessage(bar_, SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    std::string PaneText(int pane) const {
        char text[128] = {};
        SendMessage(bar_, SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Each number is the right edge of a part, and -1 lets the last part run to the end of the
    // bar.
    void SetParts(std::vector<int> rights) const {
        SendMessage(bar_, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    }

    HWND parent_;
    HWND bar_;
};

TEST_F(StatusBarTest, TheBarSitsAtTheBottomAndItsPanesEndWhereTheirPartsSay) {
    MakeBar();
    RECT client{};
    GetClientRect(parent_, &client);
    RECT bar{};
    GetWindowRect(bar_, &bar);
    // The rectangle is mapped as two points, from screen to parent coordinates.
    MapWindowPoints(HWND(), parent_, reinterpret_cast<POINT*>(&bar), 2);
    const int height = bar.bottom - bar.top;
    EXPECT_EQ(CRect(bar), CRect(0, client.bottom - height, client.right, client.bottom));
    // 12-pixel text, 2 pixels round it, 2 above and below the panes.
    EXPECT_EQ(height, 20);

    SetParts({100, 250, -1});
    int rights[3] = {};
    EXPECT_EQ(SendMessage(bar_, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(rights)), 3);
    EXPECT_EQ(rights[1], 250);
    EXPECT_EQ(PaneRect(0), CRect(0, 2, 100, 18));
    // A gap of 2 follows each part: 100 + 2 = 102 here and 250 + 2 = 252 for the next pane.
    EXPECT_EQ(PaneRect(1), CRect(102, 2, 250, 18));
    EXPECT_EQ(PaneRect(2), CRect(252, 2, client.right, 18));

    // Texts and how they are drawn.
    SendMessage(bar_, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("行情"));
    EXPECT_EQ(PaneText(1), "行情");
    // The low word is the length in bytes, 4 for two characters of two bytes each, and the high
    // word the drawing style.
    EXPECT_EQ(SendMessage(bar_, SB_GETTEXTLENGTH, 1, 0), MAKELONG(4, SBT_POPOUT));
    SetWindowText(bar_, "就绪");
    EXPECT_EQ(PaneText(0), "就绪");
    // Three parts have the indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(SendMessage(bar_, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("x")));

    // A tab centres what follows it, a second one puts the rest right.
    SendMessage(bar_, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("左\t中\t右"));
    const auto painted = PaintRecorded(bar_);
    std::vector<plat::DrawRecord> texts;
    for (const auto& record : painted->RecordsOf(plat::DrawOp::Text)) {
        // The paint also records the texts of panes 0 and 1; those that start left of pane 2 are
        // dropped.
        if (record.rect.left >= PaneRect(2).left) texts.push_back(record);
    }
    ASSERT_EQ(texts.size(), 3U);
    const CRect pane = PaneRect(2);
    EXPECT_LT(texts[0].rect.left, pane.left + 5);
    EXPECT_NEAR((texts[1].rect.left + texts[1].rect.right) / 2, pane.CenterPoint().x, 2);
    EXPECT_GT(texts[2].rect.right, pane.right - 5);

    // In simple mode one pane covers the bar and keeps its own text.
    SendMessage(bar_, SB_SIMPLE, TRUE, 0);
    SendMessage(bar_, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("正在连接"));
    EXPECT_EQ(PaneText(SB_SIMPLEID), "正在连接");
    EXPECT_EQ(PaneRect(SB_SIMPLEID), CRect(0, 2, client.right, 18));
    SendMessage(bar_, SB_SIMPLE, FALSE, 0);
    // Leaving simple mode brings back the text pane 0 had before.
    EXPECT_EQ(PaneText(0), "就绪");
}

TEST_F(StatusBarTest, OwnerDrawnPanesAreDrawnByTheParentAndClicksNameTheirPane) {
    MakeBar();
    SetParts({100, -1});
    std::vector<DRAWITEMSTRUCT> drawn;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    std::vector<DWORD_PTR> clicked;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        clicked.push_back(reinterpret_cast<const NMMOUSE*>(lParam)->dwItemSpec);
        return 0;
    });
    SendMessage(bar_, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0x1234);
    // For an owner-drawn pane the value is kept as it is, not read as text, and reaches the parent
    // as itemData.
    EXPECT_EQ(SendMessage(bar_, SB_GETTEXT, 1, 0), 0x1234);
    PaintRecorded(bar_);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].CtlID, static_cast<UINT>(kStatusId));
    EXPECT_EQ(drawn[0].itemID, 1U);
    EXPECT_EQ(drawn[0].itemData, 0x1234U);
    // Inside the pane's frame.
    CRect inside = PaneRect(1);
    // The frame is one pixel wide, so 2 to 18 from top to bottom becomes 3 to 17.
    inside.DeflateRect(1, 1);
    EXPECT_EQ(CRect(drawn[0].rcItem), inside);

    Click(bar_, {50, 10});
    Click(bar_, {150, 10}, VK_RBUTTON);
    EXPECT_EQ(Notifications(parent_), (std::vector<testsupport::Notification>{{bar_, kStatusId, NM_CLICK},
                                                                               {bar_, kStatusId, NM_RCLICK}}));
    // Pane 0 ends at 100, so x = 50 falls in it and x = 150 in pane 1.
    EXPECT_EQ(clicked, (std::vector<DWORD_PTR>{0, 1}));
}

TEST_F(StatusBarTest, TheSizeGripSizesTheTopLevelWindowUnlessItIsMaximised) {
    MakeBar(SBARS_SIZEGRIP);
    RECT client{};
    GetClientRect(bar_, &client);
    SetParts({-1});
    // The last pane stops short of the grip.
    EXPECT_EQ(PaneRect(0).right, client.right - 13);
    POINT corner{client.right - 3, client.bottom - 3};
    POINT screen = corner;
    ClientToScreen(bar_, &screen);
    // HTBOTTOMRIGHT makes a press here size the window by its corner, which the drag below relies
    // on.
    EXPECT_EQ(SendMessage(bar_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTBOTTOMRIGHT);
    EXPECT_NE(ScreenPixel(bar_, {client.right - 2, client.bottom - 3}), GetSysColor(COLOR_3DFACE));

    RECT before{};
    GetWindowRect(parent_, &before);
    Drag({screen.x, screen.y}, {screen.x + 40, screen.y + 30});
    Pump();
    RECT after{};
    GetWindowRect(parent_, &after);
    EXPECT_EQ(after.right - before.right, 40);
    EXPECT_EQ(after.bottom - before.bottom, 30);

    ShowWindow(parent_, SW_MAXIMIZE);
    // The bar lays itself out again for the maximised width, so its client area is read anew
    // before the corner is worked out.
    SendMessage(bar_, WM_SIZE, 0, 0);
    GetClientRect(bar_, &client);
    screen = {client.right - 3, client.bottom - 3};
    ClientToScreen(bar_, &screen);
    EXPECT_EQ(SendMessage(bar_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTCLIENT);
    EXPECT_EQ(PaneRect(0).right, client.right);
}

}  // namespace
}  // namespace controlstest
