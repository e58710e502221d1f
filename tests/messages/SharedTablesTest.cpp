/*
 * Checks the tables shared between windows: the editor's popup menus, the star rating and grade
 * texts, and the colours read at start-up. The menu tests send a button and a mode through Track,
 * which opens the real menu while a modal hook records its lines and request and may answer for
 * the user. The text and colour tests need no window and compare the constants directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "messages/EditorMenus.h"
#include "messages/SharedTexts.h"
#include "messages/StartupColours.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/ui/UiTest.h"

namespace messagestest {
namespace {

// A menu as the user would see it: "-" for a separator, else the text and
// the command.
std::vector<std::string> MenuLines(HMENU menu) {
    std::vector<std::string> lines;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // A separator has no text or command worth listing, so it is told apart by its state
        // before the text is read.
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            lines.push_back("-");
            continue;
        }
        // The text is limited to 63 bytes and a terminating zero; a longer item would be cut off
        // in the list.
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // The tab before a shortcut is part of the item's text, so it stays in the line:
        // "插入表格\tCtrl + T 4098".
        lines.push_back(std::string(text) + " " + std::to_string(GetMenuItemID(menu, i)));
    }
    return lines;
}

class EditorMenusTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "MessagesTestEditorBar";
        RegisterClass(&cls);
        owner_ = CreateWindowEx(0, cls.lpszClassName, "editor", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
        // The menu is expected at the cursor, so the cursor gets a known place that differs in x
        // and y. Swapped coordinates would show up as 40, 30.
        SetCursorPos(30, 40);
    }

    // Tracks the button's menu, answering with `choice`; what was shown.
    // Without a choice the menu is tracked as for a user and cancelled.
    UINT Track(UINT button, int mode, std::optional<INT_PTR> choice) {
        // Tracking does not return until the menu closes, so the cancel has to be in the queue
        // beforehand. The menu's own message loop then finds it.
        if (!choice) PostMessage(owner_, WM_CANCELMODE, 0, 0);
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) {
            // The lines are read while the menu is being tracked, so the checks need no menu
            // handle afterwards. The request is copied for the same reason.
            shown_ = MenuLines(request.menu);
            request_ = request;
            // An empty choice lets the menu run as it would for a user; a value, even 0, is the
            // answer.
            return choice;
        });
        // The table is dereferenced without a check, so Track may be called only for a button that
        // has a menu.
        return TrackMenuTable(owner_, *EditorMenuFor(button, mode));
    }

    HWND owner_;
    std::vector<std::string> shown_;
    plat::ModalRequest request_;
};

TEST_F(EditorMenusTest, TheTableButtonShowsElevenCommandsInFiveGroupsAtTheCursor) {
    // The chosen command comes back as the result: 4104 is the item "删除当前行". The groups below hold
    // 2, 4, 2, 2 and 1 commands, with four separators between them.
    EXPECT_EQ(Track(33384, kEditorDesignMode, 4104), 4104u);
    EXPECT_EQ(shown_, (std::vector<std::string>{"插入表格\tCtrl + T 4098", "表格属性 4099", "-", "向上添加行 4100",
                                                 "向下添加行 4101", "向左添加列 4102", "向右添加列 4103", "-",
                                                 "删除当前行 4104", "删除当前列 4105", "-", "拆分单元格 4106",
                                                 "合并单元格 4107", "-", "表格背景色 4108"}));
    EXPECT_EQ(request_.style, 0x182u);
    EXPECT_EQ(request_.owner, owner_);
    EXPECT_EQ(request_.point.x, 30);
    EXPECT_EQ(request_.point.y, 40);
}

TEST_F(EditorMenusTest, TheEditButtonFollowsTheEditorsMode) {
    Track(33395, kEditorDesignMode, std::nullopt);
    EXPECT_EQ(shown_, (std::vector<std::string>{"打开 32", "加载 4110", "保存 33", "清空 4109", "-", "剪切 34",
                                                 "复制 35", "粘贴 36", "-", "恢复 31", "撤销 30", "-",
                                                 "颜色设置 4111"}));
    // The same button gives a different table in the other mode, with two commands and no
    // separator.
    Track(33395, kEditorBrowseMode, std::nullopt);
    EXPECT_EQ(shown_, (std::vector<std::string>{"向后 4113", "向前 4114"}));
    Track(33395, 2139, std::nullopt);
    // The two lines of the previous call would still be here if the hook had not run, so an empty
    // list shows that a menu without items was tracked.
    EXPECT_TRUE(shown_.empty());
    Track(33392, kEditorDesignMode, std::nullopt);
    EXPECT_EQ(shown_, (std::vector<std::string>{"插入分割线 4096", "分割线属性 4097"}));
    Track(33374, kEditorBrowseMode, std::nullopt);
    EXPECT_EQ(shown_, (std::vector<std::string>{"段落 4115"}));
    // This button has no table at all, which differs from the empty menu above. It is asked for
    // directly because Track needs a table.
    EXPECT_FALSE(EditorMenuFor(33375, kEditorDesignMode));
}

TEST_F(EditorMenusTest, ADismissedMenuChoosesCodeZero) {
    EXPECT_EQ(Track(33384, kEditorDesignMode, std::nullopt), 0u);
    // Here the hook itself answers 0, while the line before goes through the posted cancel. Both
    // must end in the same code, so a caller cannot tell them apart.
    EXPECT_EQ(Track(33384, kEditorDesignMode, 0), 0u);
}

TEST(SharedTextsTest, StarRatingsAreTenGbkBytesWithTheirFlagBits) {
    for (int k = 1; k <= 5; ++k) {
        const std::string text = StarRatingTexts[k - 1];
        SCOPED_TRACE(k);
        // The length is fixed whatever the rating. For k = 3 the text is three stars of two bytes
        // each, then four spaces.
        ASSERT_EQ(text.size(), 10u);
        for (int star = 0; star < k; ++star) EXPECT_EQ(text.substr(2 * star, 2), "\xA1\xEF");
        // For k = 5 the rest starts right at the end of the text, which substr allows, and is
        // compared with an empty string.
        EXPECT_EQ(text.substr(2 * k), std::string(10 - 2 * k, ' '));
    }
    EXPECT_EQ(StarRatingFlag(1), 0x00800000u);
    // The flag of five stars lies four bits above that of one star: 0x00800000 shifted left by 4
    // is 0x08000000.
    EXPECT_EQ(StarRatingFlag(5), 0x08000000u);
}

TEST(SharedTextsTest, GradeFragmentsHaveTheirExactBytes) {
    // The length is checked apart from the text, so a change made to both strings alike is still
    // noticed.
    EXPECT_EQ(std::strlen(GradeNameListTemplate), 36u);
    EXPECT_STREQ(GradeNameListTemplate, "<DIV>VrnHTML_Replace_Name_List</DIV>");
    EXPECT_EQ(std::strlen(GradeInfoLinkTemplate), 112u);
    EXPECT_STREQ(GradeInfoLinkTemplate,
                 "<DIV><STRONG><a href=\"VrnHTML_Replace_Info_Href\"><font color=\"red\">"
                 "VrnHTML_Replace_Info</font></a><STRONG></DIV>");
}

TEST(SharedTextsTest, StartUpColoursAreTheButtonFaceAndTheTipColours) {
    // The constants were read at start-up and are compared with the colours of now, so the test
    // relies on the system colours staying the same in between.
    EXPECT_EQ(StatusBarFaceColour, GetSysColor(COLOR_BTNFACE));
    // The four entries are two pairs of background and text, and both pairs start with the same
    // colours.
    EXPECT_EQ(DataTipDefaultColours, (std::array<COLORREF, 4>{GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOTEXT),
                                                               GetSysColor(COLOR_INFOBK),
                                                               GetSysColor(COLOR_INFOTEXT)}));
}

}  // namespace
}  // namespace messagestest
