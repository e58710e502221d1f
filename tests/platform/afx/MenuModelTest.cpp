/*
 * Checks menus as data, without opening one: building, searching, changing and destroying them
 * through handles, loading them from resources, and wrapping them in CMenu. The menu tests start
 * from the same three-level tree, which SetUp builds and which a test may change or destroy.
 * Accelerator tables are checked at the end through a plain window whose procedure keeps the last
 * WM_COMMAND, so a translated key can be compared with the command it produced.
 */
#include <string>
#include <vector>

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuResources.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// What GetMenuItemID and GetMenuState answer when there is no such item, and GetMenuItemID also
// for a popup entry, which has no command.
constexpr UINT kNone = static_cast<UINT>(-1);

std::string TextOf(HMENU menu, UINT item, UINT flags) {
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

// [popup "A" [1, 2, popup "B" [3]], 4]
class MenuModelTest : public AfxTest {
protected:
    // The popups are joined to their parents by handle value, so from here on top_ owns a_ and a_
    // owns b_.
    void SetUp() override {
        AfxTest::SetUp();
        top_ = CreateMenu();
        a_ = CreatePopupMenu();
        b_ = CreatePopupMenu();
        AppendMenu(b_, MF_STRING, 3, "三");
        AppendMenu(a_, MF_STRING, 1, "一");
        AppendMenu(a_, MF_STRING, 2, "二");
        AppendMenu(a_, MF_POPUP, b_.value, "乙");
        AppendMenu(top_, MF_POPUP, a_.value, "甲项");
        AppendMenu(top_, MF_STRING, 4, "四");
    }
    void TearDown() override {
        // Takes the attached popups along. Tests that have already destroyed top_ may still come
        // here, as a second DestroyMenu just answers FALSE.
        DestroyMenu(top_);
        AfxTest::TearDown();
    }

    HMENU top_;
    HMENU a_;
    HMENU b_;
};

TEST_F(MenuModelTest, ItemsAreFoundByPositionOrByCommandInsidePopups) {
    EXPECT_EQ(GetMenuItemID(top_, 0), kNone);
    EXPECT_EQ(GetSubMenu(top_, 0), a_);
    // For a popup entry the high byte is the number of items inside: a_ holds 1, 2 and popup "B",
    // hence 3 << 8.
    EXPECT_EQ(GetMenuState(top_, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    // The call names top_, but command 3 is found two levels down, so the new item goes into b_ in
    // front of it and takes position 0.
    EXPECT_TRUE(InsertMenu(top_, 3, MF_BYCOMMAND, 30, "前"));
    EXPECT_EQ(GetMenuItemID(b_, 0), 30u);
    EXPECT_TRUE(ModifyMenu(top_, 2, MF_BYCOMMAND | MF_GRAYED, 20, "改"));
    EXPECT_EQ(TextOf(a_, 20, MF_BYCOMMAND), "改");
    EXPECT_EQ(GetMenuState(top_, 20, MF_BYCOMMAND), MF_GRAYED);
    // A position past the end, or a command nowhere in the menu, appends.
    EXPECT_TRUE(InsertMenu(a_, 99, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(InsertMenu(top_, 12345, MF_BYCOMMAND | MF_MENUBARBREAK, 5, "五"));
    // a_ held three items, so position 99 became position 3; a separator has the id 0.
    EXPECT_EQ(GetMenuItemID(a_, 3), 0u);
    EXPECT_EQ(GetMenuState(top_, 2, MF_BYPOSITION), MF_MENUBARBREAK);
}

TEST_F(MenuModelTest, DeleteDestroysThePopupRemoveKeepsIt) {
    // Position 2 of a_ is popup "B". Removing it only detaches b_, which can then be attached to
    // top_, where DeleteMenu destroys it together with its entry.
    EXPECT_TRUE(RemoveMenu(a_, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(b_));
    EXPECT_TRUE(AppendMenu(top_, MF_POPUP, b_.value, "乙"));
    EXPECT_TRUE(DeleteMenu(top_, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(b_));
    EXPECT_TRUE(DeleteMenu(top_, 4, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(top_), 1);
    DestroyMenu(top_);
    EXPECT_FALSE(IsMenu(a_));
}

TEST_F(MenuModelTest, StatesChecksAndRadioMarks) {
    EXPECT_EQ(EnableMenuItem(top_, 1, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // The answer is the state before the call, so enabling reports the graying done just above.
    EXPECT_EQ(EnableMenuItem(top_, 1, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(top_, 2, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Position 1 of a_ is command 2, the item checked by command in the line above.
    EXPECT_EQ(CheckMenuItem(a_, 1, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    AppendMenu(a_, MF_STRING | MF_CHECKED, 6, "六");
    // Within commands 1 to 6 the mark moves to 2, so item 6, appended with a check, must lose it.
    // The range is given on top_, though its items sit in a_.
    EXPECT_TRUE(CheckMenuRadioItem(top_, 1, 6, 2, MF_BYCOMMAND));
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfo(a_, 1, TRUE, &info);
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, MFT_RADIOCHECK);
    EXPECT_EQ(info.fState & MFS_CHECKED, MFS_CHECKED);
    EXPECT_EQ(GetMenuState(a_, 6, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Position 5 lies outside the range 0 to 1, so there is nothing to mark.
    EXPECT_FALSE(CheckMenuRadioItem(a_, 0, 1, 5, MF_BYPOSITION));
}

TEST_F(MenuModelTest, TextsAndItemRecords) {
    char buffer[4];
    // Three bytes hold one of the two double-byte characters.
    EXPECT_EQ(GetMenuString(top_, 0, buffer, sizeof buffer, MF_BYPOSITION), 2);
    EXPECT_EQ(std::string(buffer), "甲");
    // Without a buffer the answer is the length needed: one double-byte character, 2 bytes.
    EXPECT_EQ(GetMenuString(top_, 4, nullptr, 0, MF_BYCOMMAND), 2);
    int record = 0;
    // For an owner-drawn item the last argument is no text but a value kept for the owner, read
    // back below as dwItemData.
    AppendMenu(top_, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(&record));
    MENUITEMINFO info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(top_, 2, TRUE, &info));
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(&record));
    EXPECT_EQ(info.fType, MFT_OWNERDRAW);
    EXPECT_EQ(info.wID, 7u);
    MENUITEMINFO change;
    // The mask names the fields to take. The id is not among them, so the item is still found as
    // command 4 afterwards.
    change.fMask = MIIM_STATE | MIIM_STRING;
    change.fState = MFS_DEFAULT;
    change.dwTypeData = const_cast<LPSTR>("缺省");
    ASSERT_TRUE(SetMenuItemInfo(top_, 4, FALSE, &change));
    EXPECT_EQ(TextOf(top_, 4, MF_BYCOMMAND), "缺省");
    EXPECT_EQ(GetMenuState(top_, 4, MF_BYCOMMAND), MF_DEFAULT);
}

TEST_F(MenuModelTest, DeadMenusMissingItemsAndLoopsFailQuietly) {
    EXPECT_EQ(GetMenuState(top_, 999, MF_BYCOMMAND), kNone);
    EXPECT_EQ(GetMenuItemID(top_, 9), kNone);
    // A menu cannot hold itself, and a value that is no menu handle cannot be attached either.
    EXPECT_FALSE(AppendMenu(top_, MF_POPUP, top_.value, "自己"));
    EXPECT_FALSE(AppendMenu(top_, MF_POPUP, 0x7FFFFFF0u, "无"));
    // b_ holding a_ closes a loop; searching and destroying still end.
    MENUITEMINFO loop;
    loop.fMask = MIIM_SUBMENU;
    loop.hSubMenu = a_;
    // Turns b_'s item 0 into a popup entry for a_, which already holds b_. A search for the
    // missing command 999 would go round for ever if visited menus were not noticed.
    ASSERT_TRUE(SetMenuItemInfo(b_, 0, TRUE, &loop));
    EXPECT_EQ(GetMenuState(top_, 999, MF_BYCOMMAND), kNone);
    EXPECT_TRUE(DestroyMenu(top_));
    EXPECT_FALSE(IsMenu(a_) || IsMenu(b_));
    EXPECT_EQ(GetMenuItemCount(top_), -1);
    EXPECT_FALSE(AppendMenu(top_, MF_STRING, 1, "x"));
    EXPECT_EQ(EnableMenuItem(top_, 0, MF_BYPOSITION), -1);
    EXPECT_FALSE(DestroyMenu(top_));
}

TEST_F(MenuModelTest, MenusLoadFromTheResources) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(9001));
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* period = menu.GetSubMenu(0);
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetMenuItemCount(), 4u);
    EXPECT_EQ(period->GetMenuItemID(1), 0u);
    CString text;
    period->GetMenuString(29854, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "日线\tF8");
    EXPECT_EQ(period->GetMenuState(29854, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(29855, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(29856, MF_BYCOMMAND), MF_MENUBARBREAK);
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(0), 57669u);
    // A menu without items still loads, unlike an unknown id, which fails.
    CMenu empty;
    ASSERT_TRUE(empty.LoadMenu(9002));
    EXPECT_EQ(empty.GetMenuItemCount(), 0u);
    CMenu unknown;
    EXPECT_FALSE(unknown.LoadMenu(9999));
    // The popup is opened, but no entry carries MF_END, so the template runs out before its levels
    // are closed and loading must fail.
    const MENUTEMPLATEITEM unended[] = {{MF_POPUP, 0, "开"}, {0, 1, "项"}};
    EXPECT_FALSE(LoadMenuIndirect(unended, 2));
}

TEST_F(MenuModelTest, MenuObjectsOwnWhatTheyAttach) {
    HMENU handle;
    {
        // The inner block ends the life of owner, whose destructor must destroy the attached menu;
        // handle is kept outside to ask about it afterwards.
        CMenu owner;
        ASSERT_TRUE(owner.CreatePopupMenu());
        handle = owner.m_hMenu;
        EXPECT_EQ(CMenu::FromHandle(handle), &owner);
        // No CMenu object was attached to a_, so the permanent lookup finds none, while FromHandle
        // supplies a temporary object.
        EXPECT_EQ(CMenu::FromHandlePermanent(a_), nullptr);
        CMenu* temporary = CMenu::FromHandle(a_);
        CMenu::DeleteTempMap();
        EXPECT_EQ(CMenu::FromHandle(a_), temporary);
    }
    EXPECT_FALSE(IsMenu(handle));
}

// The last WM_COMMAND a plain window got.
WPARAM& LastCommand() {
    static WPARAM last = 0;
    return last;
}

LRESULT CommandRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) LastCommand() = wParam;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MenuModelTest, AcceleratorsTranslateKeysWithExactlyTheirModifiers) {
    WNDCLASS cls;
    cls.lpfnWndProc = CommandRecorder;
    cls.lpszClassName = "AfxTestAccelerators";
    RegisterClass(&cls);
    const HWND hwnd = CreateWindowEx(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    const HACCEL table = LoadAccelerators(HINSTANCE(), MAKEINTRESOURCE(9001));
    ASSERT_TRUE(table);
    // Loading the same resource twice gives the same table, and destroying it answers FALSE, so
    // the cases below can go on using it.
    EXPECT_EQ(LoadAccelerators(HINSTANCE(), MAKEINTRESOURCE(9001)), table);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 3);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    struct Case {
        int key;
        std::vector<int> held;
        WPARAM command;
    };
    // The modifiers must match exactly: Shift+F1 gives 57669, but F1 alone or with Ctrl added
    // gives nothing. A command of 0 stands for no translation; the high word 1 marks a command
    // that came from an accelerator.
    const Case cases[] = {
        {VK_F1, {VK_SHIFT}, MAKEWPARAM(57669, 1)},
        {VK_F1, {}, 0},
        {VK_F1, {VK_SHIFT, VK_CONTROL}, 0},
        {'S', {VK_CONTROL}, MAKEWPARAM(57603, 1)},
        {VK_F2, {}, MAKEWPARAM(30001, 1)},
    };
    for (const Case& c : cases) {
        BYTE keys[256] = {};
        // The high bit of a key's byte means that it is down.
        for (int vk : c.held) keys[vk] = 0x80;
        SetKeyboardState(keys);
        LastCommand() = 0;
        MSG msg{hwnd, WM_KEYDOWN, static_cast<WPARAM>(c.key), 0, 0, {}};
        EXPECT_EQ(TranslateAccelerator(hwnd, table, &msg), c.command ? 1 : 0) << c.key;
        EXPECT_EQ(LastCommand(), c.command);
    }
    // Without FVIRTKEY the entry names a character, so it is matched against WM_CHAR instead of
    // WM_KEYDOWN.
    ACCEL own[] = {{0, 'a', 40001}};
    const HACCEL created = CreateAcceleratorTable(own, 1);
    MSG typed{hwnd, WM_CHAR, 'a', 0, 0, {}};
    BYTE none[256] = {};
    SetKeyboardState(none);
    EXPECT_EQ(TranslateAccelerator(hwnd, created, &typed), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(created));
    EXPECT_EQ(TranslateAccelerator(hwnd, created, &typed), 0);
}

}  // namespace
}  // namespace afxtest
