/*
 * Drives a window's own menu bar with simulated keys and mouse input and checks which popups open,
 * which messages the owner gets and which pixels the bar shows. Tests that look inside open menus
 * queue their steps with Then before the input that starts the menus, because the popups they
 * examine exist only while the menus are open. ScriptDone afterwards confirms that the queued
 * steps ran, and the message log gives the outcome. SetUp builds the bar anew for each test and
 * empties the log, so counts start from zero.
 */
#include <cstdint>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/SysCommands.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/MenuFixture.h"

namespace afxtest {
namespace {

// The ids differ across the popups and the bar, so the wParam of a WM_COMMAND alone tells which
// item was chosen.
constexpr UINT kNewItem = 301;
constexpr UINT kQuitItem = 302;
constexpr UINT kCopyItem = 311;
constexpr UINT kPasteItem = 312;
constexpr UINT kAboutItem = 321;
constexpr UINT kRefreshItem = 330;

// The bar: "&File" [&New, &Quit], "&Edit" [&Copy, &Paste], "&Help" [&About],
// "&Refresh" (a command of the bar itself).
class MenuBarTest : public MenuTest {
protected:
    // bar_ has to exist before AddPopup, which appends to it. The order of the calls fixes the
    // positions the tests rely on: File 0, Edit 1, Help 2, Refresh 3.
    void SetUp() override {
        MenuTest::SetUp();
        bar_ = CreateMenu();
        file_ = AddPopup("&File", {{kNewItem, "&New"}, {kQuitItem, "&Quit"}});
        edit_ = AddPopup("&Edit", {{kCopyItem, "&Copy"}, {kPasteItem, "&Paste"}});
        help_ = AddPopup("&Help", {{kAboutItem, "&About"}});
        AppendMenu(bar_, MF_STRING, kRefreshItem, "&Refresh");
        ASSERT_TRUE(SetMenu(owner_, bar_));
        // Pumping comes before clearing, so that messages left over from attaching the bar are not
        // counted as results of a test's input.
        Pump();
        ClearLog();
    }

    // Becomes the bar's new last item. With MF_POPUP the id argument of AppendMenu carries the
    // popup's handle, so such an item has no command id and is addressed by position.
    HMENU AddPopup(LPCSTR text, std::vector<std::pair<UINT, LPCSTR>> items) {
        const HMENU popup = CreatePopupMenu();
        for (const auto& [id, label] : items) AppendMenu(popup, MF_STRING, id, label);
        AppendMenu(bar_, MF_POPUP, popup.value, text);
        return popup;
    }

    // A screen point on the bar, `x` pixels from its left end.
    POINT OnBar(int x) const {
        // The bar's rectangle counts from the window's corner, so the window's screen position is
        // added. With the window at 100, the bar at 4 and x 5, the point is at 109; y is halfway
        // down the bar.
        const RECT bar = plat::MenuHooks::FramePart(owner_, HTMENU);
        RECT window;
        GetWindowRect(owner_, &window);
        return {window.left + bar.left + x, window.top + (bar.top + bar.bottom) / 2};
    }

    // The screen's colour at a screen point.
    COLORREF PixelAt(POINT screen) const {
        // Rewrites the local copy only. The bar lies above the client area, so its points get a
        // negative y here.
        ScreenToClient(owner_, &screen);
        return ScreenPixel(owner_, screen);
    }

    // Pumps first, because a chosen command may still be waiting in the queue; a test can
    // therefore call this right after its input.
    std::vector<WPARAM> Commands(UINT message = WM_COMMAND) const {
        Pump();
        std::vector<WPARAM> commands;
        for (const auto& record : Records(message)) commands.push_back(record.wParam);
        return commands;
    }

    // The popups the owner was told of, in order.
    static std::vector<HMENU> InitializedPopups() {
        // Does not pump, unlike Commands, so the input must already have been handled. A popup
        // that opens twice is listed twice.
        std::vector<HMENU> popups;
        for (const auto& record : Records(WM_INITMENUPOPUP)) popups.push_back(HMENU(static_cast<DWORD>(record.wParam)));
        return popups;
    }

    HMENU bar_;
    HMENU file_;
    HMENU edit_;
    HMENU help_;
};

// F10 selects File, Right moves to Edit while all is closed, Down opens Edit on Copy, and the last
// step goes down to Paste and chooses it.
TEST_F(MenuBarTest, F10SelectsTheBarAndTheArrowsLeadIntoItsMenus) {
    Then([&] {
        EXPECT_FALSE(PopupOf(file_)) << "F10 selects the first item without opening it";
        Key(VK_RIGHT);
    });
    Then([&] { Key(VK_DOWN); });
    Then([&] {
        EXPECT_TRUE(PopupOf(edit_));
        Key(VK_DOWN);
        Key(VK_RETURN);
    });
    PressKey(VK_F10);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kPasteItem});
    // The comparison covers order as well as presence: the popup's pair of messages has to lie
    // inside the loop's pair.
    EXPECT_EQ(Messages(owner_, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));
    const auto init = Records(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(LOWORD(init[0].lParam), 1) << "the popup's position on the bar";
    EXPECT_EQ(Records(WM_ENTERMENULOOP)[0].wParam, FALSE) << "a bar, not a popup menu";
}

// Alt+F opens File, Right goes to Edit, and two Lefts pass File and wrap from item 0 to Refresh,
// item 3. Another Left and Down open Help; after Esc, Right reaches Refresh again and Return
// chooses it.
TEST_F(MenuBarTest, AltWithAMnemonicOpensItsMenuAndTheArrowsAndEscMoveAlongTheBar) {
    Then([&] {
        EXPECT_TRUE(PopupOf(file_));
        Key(VK_RIGHT);
    });
    Then([&] {
        EXPECT_TRUE(PopupOf(edit_));
        EXPECT_FALSE(PopupOf(file_));
        Key(VK_LEFT);
        Key(VK_LEFT);
    });
    Then([&] {
        EXPECT_FALSE(PopupOf(file_)) << "round to the bar's own command, which has no menu";
        Key(VK_LEFT);
        Key(VK_DOWN);
    });
    Then([&] {
        EXPECT_TRUE(PopupOf(help_));
        Key(VK_ESCAPE);
    });
    Then([&] {
        EXPECT_FALSE(PopupOf(help_)) << "Esc goes back to the bar";
        Key(VK_RIGHT);
        Key(VK_RETURN);
    });
    backend_->KeyDown(VK_MENU);
    PressKey('F');
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kRefreshItem});
    EXPECT_EQ(Records(WM_ENTERMENULOOP).size(), 1u) << "releasing Alt after a mnemonic opens nothing more";
}

// Neither letter is typed with Alt held: once the bar is selected, 'e' finds &Edit, and 'c' then
// finds &Copy in the open popup.
TEST_F(MenuBarTest, AltAloneSelectsTheBarAndMnemonicsChooseFromThereOn) {
    Then([&] { Char('e'); });
    Then([&] {
        EXPECT_TRUE(PopupOf(edit_));
        Char('c');
    });
    backend_->KeyDown(VK_MENU);
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kCopyItem});
}

// Alt goes down inside the step but comes up only after the menus have closed. A second
// WM_ENTERMENULOOP would mean that this release was taken for a fresh press of Alt.
TEST_F(MenuBarTest, AltPressedInTheMenusClosesThemAndItsReleaseOpensNothing) {
    Then([&] { backend_->KeyDown(VK_MENU); });
    PressKey(VK_F10);
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Records(WM_ENTERMENULOOP).size(), 1u);
}

// F5 between press and release spoils the Alt, so no menu loop starts. Z does start one, but
// matches none of the bar's mnemonics F, E, H and R. The check for an empty log must therefore
// come before Z.
TEST_F(MenuBarTest, AltUsedWithAnotherKeyOrAMnemonicNoItemHasOpensNothing) {
    backend_->KeyDown(VK_MENU);
    PressKey(VK_F5);
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(Records(WM_ENTERMENULOOP).empty());
    backend_->KeyDown(VK_MENU);
    PressKey('Z');
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(Messages(owner_, {WM_MENUCHAR, WM_EXITMENULOOP}), (std::vector<UINT>{WM_MENUCHAR, WM_EXITMENULOOP}))
        << "the owner is asked, then the menus close";
    EXPECT_TRUE(InitializedPopups().empty());
}

// The press at x 5 lands on File and the pointer then jumps straight to item 2. Edit is skipped,
// so just file_ and help_ are initialized.
TEST_F(MenuBarTest, APressOnTheBarOpensAMenuAndTheMouseMovesItAlongTheBar) {
    Then([&] {
        EXPECT_TRUE(PopupOf(file_));
        backend_->MouseMove(Centre(ItemRect(bar_, 2)));
    });
    Then([&] {
        EXPECT_TRUE(PopupOf(help_));
        EXPECT_FALSE(PopupOf(file_));
        ClickOn(help_, 0);
    });
    backend_->MouseDown(OnBar(5));
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kAboutItem});
    EXPECT_EQ(InitializedPopups(), (std::vector<HMENU>{file_, help_}));
}

TEST_F(MenuBarTest, PressingTheOpenItemAgainClosesTheMenusAndAClickChoosesACommandOfTheBar) {
    RECT refresh{};
    Then([&] {
        // Kept outside the step because the click on Refresh comes later, when the menus have
        // closed.
        refresh = ItemRect(bar_, 3);
        backend_->MouseDown(OnBar(5));
    });
    backend_->MouseDown(OnBar(5));
    Pump();
    EXPECT_TRUE(ScriptDone());
    // Releases the button after the closing press. Commands is checked before the next click, so a
    // command chosen by this release would show.
    backend_->MouseUp(OnBar(5));
    Pump();
    EXPECT_TRUE(Commands().empty());
    backend_->Click(Centre(refresh));
    Pump();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kRefreshItem});
}

TEST_F(MenuBarTest, TheBarShowsTheOpenItemSunkenAndAChildsButtonsAtItsRightEnd) {
    // With MF_BITMAP the last argument carries a bitmap handle instead of text. The new items take
    // positions 4 and 5, and right-justifying the first takes the one after it along to the right
    // end.
    AppendMenu(bar_, MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE, reinterpret_cast<LPCSTR>(std::uintptr_t{HBMMENU_MBAR_MINIMIZE.value}));
    AppendMenu(bar_, MF_BITMAP, SC_CLOSE, reinterpret_cast<LPCSTR>(std::uintptr_t{HBMMENU_MBAR_CLOSE.value}));
    // Changing a menu that is already on a window does not redraw its bar; this call does.
    DrawMenuBar(owner_);
    RECT window;
    GetWindowRect(owner_, &window);
    RECT closeBefore{};
    ASSERT_TRUE(GetMenuItemRect(owner_, bar_, 5, &closeBefore)) << "items of a bar are found when no menu is open";
    // Six items end at position 5, so 6 must fail. The same RECT is compared again in the step, so
    // the failing call has to leave it unchanged.
    EXPECT_FALSE(GetMenuItemRect(owner_, bar_, 6, &closeBefore));
    RECT close{};
    Then([&] {
        const RECT file = ItemRect(bar_, 0);
        // A sunken edge is dark at the top left, which makes the item's corner pixel enough to
        // tell its state.
        EXPECT_EQ(PixelAt({file.left, file.top}), GetSysColor(COLOR_3DSHADOW)) << "sunken while open";
        close = ItemRect(bar_, 5);
        EXPECT_EQ(CRect(close), CRect(closeBefore));
        const RECT minimize = ItemRect(bar_, 4);
        EXPECT_EQ(minimize.right, close.left);
        EXPECT_GT(close.right, window.right - 12) << "at the right end";
        EXPECT_LT(ItemRect(bar_, 3).right, minimize.left);
        EndMenu();
    });
    backend_->MouseDown(OnBar(5));
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(PixelAt(OnBar(0)), GetSysColor(COLOR_MENU)) << "flat again once closed";
    backend_->Click(Centre(close));
    Pump();
    // Although the id is a system command's, the choice is expected as WM_COMMAND, since the item
    // belongs to the bar and not to the system menu.
    EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(MenuBarTest, TheOwnerMeasuresAndDrawsOwnerDrawnBarItemsHotAndOpen) {
    constexpr ULONG_PTR kData = 7;
    // MF_POPUP needs the popup's handle again, or the item would lose its menu. With MF_OWNERDRAW
    // the last argument is the item's data, which comes back as itemData.
    ModifyMenu(bar_, 0, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW, file_.value, reinterpret_cast<LPCSTR>(kData));
    Handle(owner_, WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemWidth = 60;
        return TRUE;
    });
    std::vector<UINT> states;
    Handle(owner_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Masks out other state bits and records changes only, so repeated paints with the same
        // look count once.
        const UINT state = draw->itemState & (ODS_HOTLIGHT | ODS_SELECTED | ODS_NOACCEL);
        if (draw->itemData == kData && (states.empty() || states.back() != state)) states.push_back(state);
        return TRUE;
    });
    Then([&] {
        const RECT item = ItemRect(bar_, 0);
        EXPECT_EQ(item.right - item.left, 60);
        const RECT bar = plat::MenuHooks::FramePart(owner_, HTMENU);
        EXPECT_EQ(item.bottom - item.top, bar.bottom - bar.top);
        Key(VK_DOWN);
    });
    Then([&] {
        EXPECT_TRUE(PopupOf(file_));
        EndMenu();
    });
    PressKey(VK_F10);
    EXPECT_TRUE(ScriptDone());
    // Paints from before F10 may have added entries, so only the last three are compared.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(states.end() - 3, states.end()),
              (std::vector<UINT>{ODS_HOTLIGHT, ODS_SELECTED, ODS_NOACCEL}))
        << "hot with its mnemonic shown, open, then plain again";
}

// The hook supplies the chosen id, so no steps are queued. Only the popup holding that id is
// initialized, and its handler greys Paste before the answer is used.
TEST_F(MenuBarTest, ModalHookAnswersTheBarAfterTheCommandUpdatesOfThePopupsOnTheWay) {
    Handle(owner_, WM_INITMENUPOPUP, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (HMENU(static_cast<DWORD>(wParam)) == edit_) EnableMenuItem(edit_, kPasteItem, MF_GRAYED);
        return 0;
    });
    {
        // The braces end this hook before the next is set up, so each F10 gets its own answer.
        plat::ModalHook::Scope hook([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return kPasteItem; });
        PressKey(VK_F10);
    }
    EXPECT_TRUE(Commands().empty()) << "Paste was greyed before it could be chosen";
    EXPECT_EQ(InitializedPopups(), std::vector<HMENU>{edit_});
    plat::ModalHook::Scope hook([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return kQuitItem; });
    PressKey(VK_F10);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kQuitItem});
}

TEST_F(MenuBarTest, AltSpaceOpensTheSystemMenuForTheWindowsState) {
    const HMENU system = GetSystemMenu(owner_, FALSE);
    ASSERT_TRUE(system);
    EXPECT_EQ(GetSystemMenu(owner_, FALSE), system) << "one copy per window";
    // Opening the menu sets Restore and Maximize to suit a window in its normal state; this
    // greying must survive that update.
    EnableMenuItem(system, SC_CLOSE, MF_GRAYED);
    Then([&] {
        EXPECT_TRUE(PopupOf(system));
        EXPECT_TRUE(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_TRUE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) << "as the program set it";
        Char('n');
    });
    backend_->KeyDown(VK_MENU);
    PressKey(VK_SPACE);
    backend_->KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Commands(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE})) << "the keys, then the choice";
    const auto init = Records(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    // The low word of lParam is a position, the high word tells whether the popup is the window's
    // system menu.
    EXPECT_EQ(HIWORD(init[0].lParam), TRUE) << "told as the system menu";
    // TRUE drops the window's changed copy and goes back to the default menu, for which no handle
    // is returned.
    EXPECT_FALSE(GetSystemMenu(owner_, TRUE));
}

}  // namespace
}  // namespace afxtest
