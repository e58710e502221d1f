/*
 * Drives popup menus through mouse and keyboard input and checks the result of tracking, which
 * popups are open in between and what the owner window is told. Each Then queues a step for the
 * menu loop that the following Track or TrackPopupMenu call runs; a step checks the present state
 * and then sends the input that leads to the next. The owner's messages are recorded and compared
 * afterwards. The last tests track for a frame and nest one menu in another, which shows the
 * command updates and the saved tracking state.
 */
#include <string>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/afx/detail/MenuTracker.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/MenuFixture.h"

namespace afxtest {
namespace {

constexpr UINT kOpenItem = 101;
constexpr UINT kLockedItem = 103;
constexpr UINT kExitItem = 104;
constexpr UINT kAlphaItem = 201;
constexpr UINT kBetaItem = 202;

// "&Open\tCtrl+O", "&Recent" [Alpha, &Beta], separator, "&Locked" (greyed), "E&xit".
class PopupMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        recent_.CreatePopupMenu();
        recent_.AppendMenu(MF_STRING, kAlphaItem, "Alpha");
        recent_.AppendMenu(MF_STRING, kBetaItem, "&Beta");
        menu_.CreatePopupMenu();
        menu_.AppendMenu(MF_STRING, kOpenItem, "&Open\tCtrl+O");
        // recent_ keeps its handle although the item now owns the submenu, so that the tests can
        // name it; TearDown makes up for that.
        menu_.AppendMenu(MF_POPUP, recent_.m_hMenu.value, "&Recent");
        // The separator takes position 2, so "Locked" is at 3 and "Exit" at 4 for the steps that
        // click by position.
        menu_.AppendMenu(MF_SEPARATOR);
        menu_.AppendMenu(MF_STRING | MF_GRAYED, kLockedItem, "&Locked");
        menu_.AppendMenu(MF_STRING, kExitItem, "E&xit");
    }
    void TearDown() override {
        // Must come before the members are destroyed, or both CMenu objects would destroy the
        // submenu.
        recent_.Detach();  // destroyed with its parent
        MenuTest::TearDown();
    }

    UINT TrackMenu(UINT flags = TPM_RETURNCMD) { return Track(menu_.m_hMenu, flags); }
    HMENU Top() const { return menu_.m_hMenu; }
    HMENU Recent() const { return recent_.m_hMenu; }

    CMenu menu_;
    CMenu recent_;
};

TEST_F(PopupMenuTest, TheMouseOpensASubmenuByRestingOnItsItemAndChoosesInIt) {
    Then([&] { MoveTo(Top(), 1); });
    Then([&] {
        EXPECT_FALSE(PopupOf(Recent())) << "opens only after the hover delay";
        // Moves the clock on by just the hover delay, so the timed opening is reached without real
        // waiting.
        plat::Clock::Advance(plat::detail::MenuTracker::kHoverDelayMs);
    });
    Then([&] {
        ASSERT_TRUE(PopupOf(Recent()));
        MoveTo(Recent(), 1);
    });
    Then([&] { ClickOn(Recent(), 1); });
    EXPECT_EQ(TrackMenu(), kBetaItem);
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(PopupOf(Top()));
    EXPECT_FALSE(GetCapture());
    // Two popups were opened, so the init and uninit messages come in pairs inside a single enter
    // and exit of the loop.
    EXPECT_EQ(Messages(owner_, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                 WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));
    const auto popups = Records(WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].wParam, Recent().value);
    // The low word is the position of "Recent" in its parent; FALSE in the high word says that it
    // isn't the window menu.
    EXPECT_EQ(popups[1].lParam, MAKELPARAM(1, FALSE));
    // The item with the submenu is named by position, the command by id; the close has 0xFFFF.
    std::vector<std::pair<WORD, WORD>> selections;
    for (const auto& record : Records(WM_MENUSELECT)) selections.emplace_back(LOWORD(record.wParam), HIWORD(record.wParam));
    // The script also clicks the item it had moved to, but that item was selected already and
    // causes no further message.
    ASSERT_EQ(selections.size(), 3u);
    EXPECT_EQ(selections[0], (std::pair<WORD, WORD>(1, MF_POPUP | MF_HILITE | MF_MOUSESELECT)));
    EXPECT_EQ(selections[1], (std::pair<WORD, WORD>(kBetaItem, MF_HILITE | MF_MOUSESELECT)));
    EXPECT_EQ(selections[2], (std::pair<WORD, WORD>(0, 0xFFFF)));
}

TEST_F(PopupMenuTest, PressingAnItemThatOpensASubmenuOpensItAtOnce) {
    Then([&] { ClickOn(Top(), 1); });
    // The clock isn't advanced in between, so the submenu must have opened by the press and not by
    // the hover delay.
    Then([&] { ClickOn(Recent(), 0); });
    EXPECT_EQ(TrackMenu(), kAlphaItem);
}

TEST_F(PopupMenuTest, ArrowsAndEnterNavigateIntoASubmenu) {
    Then([&] { Key(VK_DOWN); });
    Then([&] { Key(VK_DOWN); });
    // The second Down has reached "Recent". Opening it by key selects its first item, "Alpha",
    // which is why one more Down leads to "Beta".
    Then([&] { Key(VK_RIGHT); });
    Then([&] {
        EXPECT_TRUE(PopupOf(Recent()));
        Key(VK_DOWN);
    });
    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(TrackMenu(), kBetaItem);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuTest, UpGoesRoundOverSeparatorsAndLeftAndEscCloseOneLevelEach) {
    Then([&] { Key(VK_UP); });     // Exit
    Then([&] { Key(VK_UP); });     // Locked: greyed items are selected too
    Then([&] { Key(VK_UP); });     // over the separator to Recent
    Then([&] { Key(VK_RIGHT); });  // opens it
    Then([&] { Key(VK_LEFT); });
    Then([&] {
        EXPECT_FALSE(PopupOf(Recent()));
        EXPECT_TRUE(PopupOf(Top()));
        Key(VK_RIGHT);
    });
    Then([&] { Key(VK_ESCAPE); });
    Then([&] {
        EXPECT_FALSE(PopupOf(Recent()));
        // Enter on an item with a submenu opens it and doesn't end the tracking. That takes two
        // more Escapes, one for each level.
        Key(VK_RETURN);  // Recent again
    });
    Then([&] { Key(VK_ESCAPE); });
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(TrackMenu(), 0u);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuTest, AltClosesEveryLevel) {
    Then([&] { ClickOn(Top(), 1); });
    Then([&] { Key(VK_MENU); });
    EXPECT_EQ(TrackMenu(), 0u);
    EXPECT_TRUE(ScriptDone());
    // One for the submenu and one for the top level, although a single key closed both.
    EXPECT_EQ(Messages(owner_, {WM_UNINITMENUPOPUP}).size(), 2u);
}

TEST_F(PopupMenuTest, AMnemonicExecutesItsItemAndOpensSubmenus) {
    // The label's mnemonic is an upper-case R, and the B below is typed in upper case: the case
    // doesn't matter.
    Then([&] { Char('r'); });
    Then([&] {
        EXPECT_TRUE(PopupOf(Recent()));
        Char('B');
    });
    EXPECT_EQ(TrackMenu(), kBetaItem);
    Then([&] { Char('x'); });
    EXPECT_EQ(TrackMenu(), kExitItem);
    // The greyed item's mnemonic selects it and nothing runs.
    Then([&] { Char('l'); });
    // Enter on the greyed item must leave the menu open. If it closed it, the Escape step would be
    // left over and ScriptDone would fail.
    Then([&] { Key(VK_RETURN); });
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(TrackMenu(), 0u);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuTest, ASharedMnemonicSelectsItsItemsInTurnAndOtherCharactersAskTheOwner) {
    CMenu fruit;
    fruit.CreatePopupMenu();
    fruit.AppendMenu(MF_STRING, 1, "&Apple");
    fruit.AppendMenu(MF_STRING, 2, "&Avocado");
    // The doubled ampersand stands for a literal one, so this item has no mnemonic and isn't part
    // of the round for "a".
    fruit.AppendMenu(MF_STRING, 3, "&&Amp");
    Then([&] { Char('a'); });
    Then([&] { Char('A'); });
    // The first "a" selects "Apple", the second "Avocado". Neither runs, as the mnemonic is
    // shared, so Enter is needed to return 2.
    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(Track(fruit.m_hMenu), 2u);

    Handle(owner_, WM_MENUCHAR, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        EXPECT_EQ(HIWORD(wParam), MF_POPUP);
        EXPECT_EQ(static_cast<DWORD>(lParam), fruit.m_hMenu.value);
        // The high word of the answer is the action and the low word a position, not an id:
        // position 2 is the item with id 3, which Track then returns. Closing gives 0.
        return LOWORD(wParam) == 'm' ? MAKELONG(2, MNC_EXECUTE) : MAKELONG(0, MNC_CLOSE);
    });
    Then([&] { Char('m'); });
    EXPECT_EQ(Track(fruit.m_hMenu), 3u);
    Then([&] { Char('q'); });
    EXPECT_EQ(Track(fruit.m_hMenu), 0u);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuTest, AClickOutsideClosesTheMenuAndAGreyedItemIsNoChoice) {
    Then([&] { ClickOn(Top(), 3); });
    Then([&] {
        EXPECT_TRUE(PopupOf(Top()));
        backend_->Click({900, 700});
    });
    EXPECT_EQ(TrackMenu(), 0u);
    EXPECT_TRUE(ScriptDone());
    // The menu loop keeps the mouse input to itself, so even the click outside doesn't reach the
    // owner as a button message.
    EXPECT_TRUE(Messages(owner_, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_COMMAND}).empty());
}

TEST_F(PopupMenuTest, TheRightButtonChoosesOnlyWithTpmRightButton) {
    Then([&] { ClickOn(Top(), 0, VK_RBUTTON); });
    Then([&] { ClickOn(Top(), 4, VK_RBUTTON); });
    EXPECT_EQ(TrackMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON), kOpenItem);
    Then([&] { ClickOn(Top(), 0, VK_RBUTTON); });
    Then([&] {
        // The same right click without the flag has chosen nothing; it takes a left click to end
        // this tracking.
        EXPECT_TRUE(PopupOf(Top()));
        ClickOn(Top(), 4);
    });
    EXPECT_EQ(TrackMenu(), kExitItem);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(PopupMenuTest, WithoutReturnCommandTheChoiceIsPostedAndTpmNoNotifyKeepsTheOwnerUninformed) {
    Then([&] { ClickOn(Top(), 4); });
    // Without TPM_RETURNCMD the result only tells success. The choice is posted as WM_COMMAND, so
    // the owner has nothing until Pump.
    EXPECT_TRUE(TrackMenu(TPM_NONOTIFY));
    EXPECT_TRUE(Messages(owner_, {WM_COMMAND}).empty());
    Pump();
    const auto commands = Records(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, kExitItem);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_TRUE(Messages(owner_, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                                  WM_EXITMENULOOP})
                    .empty());
    // TPM_NONOTIFY holds back the menu messages listed above but not the idle message.
    EXPECT_FALSE(Messages(owner_, {WM_ENTERIDLE}).empty());
}

TEST_F(PopupMenuTest, APopupFlipsAtTheEdgesOfTheScreen) {
    Then([&] {
        RECT window;
        GetWindowRect(PopupOf(Top()), &window);
        // Tracked at (1000, 740), the popup has no room to the right or below, so the point
        // becomes its bottom right corner.
        EXPECT_EQ(window.right, 1000);
        EXPECT_EQ(window.bottom, 740);
        Key(VK_DOWN);
    });
    Then([&] { Key(VK_DOWN); });
    Then([&] { Key(VK_RIGHT); });
    Then([&] {
        RECT parent, child;
        GetWindowRect(PopupOf(Top()), &parent);
        GetWindowRect(PopupOf(Recent()), &child);
        EXPECT_EQ(child.right, parent.left + 3) << "opens to the left where the right has no room";
        // Called inside the loop, it closes both levels at once, and Track returns 0.
        EndMenu();
    });
    EXPECT_EQ(Track(Top(), TPM_RETURNCMD, {1000, 740}), 0u);
    EXPECT_TRUE(ScriptDone());
}

// Disables kLockedItem, noting whether its menu was on the screen yet.
class UpdatingOwnerFrame : public ScriptedFrame {
public:
    std::vector<std::string> log;

protected:
    void OnUpdateLocked(CCmdUI* ui) {
        // PopupOf finds a window only once the popup is open, so the entry tells whether the
        // update came before it.
        log.push_back(PopupOf(ui->m_pMenu->m_hMenu) ? "shown" : "not shown");
        ui->Enable(FALSE);
    }
    // Does nothing, but gives the items 101 to 104 a command handler. Without one the frame would
    // disable "Open" and "Exit" by itself; "Locked" has its own update handler.
    void OnCommandAny(UINT) {}

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingOwnerFrame, ScriptedFrame)
    ON_UPDATE_COMMAND_UI(kLockedItem, &UpdatingOwnerFrame::OnUpdateLocked)
    ON_COMMAND_RANGE(kOpenItem, kExitItem, &UpdatingOwnerFrame::OnCommandAny)
END_MESSAGE_MAP()

TEST_F(PopupMenuTest, CommandUpdatesRunBeforeThePopupShows) {
    auto* frame = MakeFrame<UpdatingOwnerFrame>(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(frame);
    // The fixture creates the item greyed. It is enabled here so that only the update handler can
    // be what disables it again.
    menu_.EnableMenuItem(kLockedItem, MF_ENABLED);
    Then([&] { ClickOn(Top(), 3); });
    Then([&] {
        EXPECT_TRUE(PopupOf(Top())) << "a disabled item is no choice";
        ClickOn(Top(), 0);
    });
    EXPECT_EQ(menu_.TrackPopupMenu(TPM_RETURNCMD, 200, 200, frame), kOpenItem);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(frame->log, std::vector<std::string>{"not shown"});
}

TEST_F(PopupMenuTest, APopupTrackedInsideAnotherNeedsTpmRecurseAndRestoresTheOuterTrackingState) {
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenu(MF_STRING, 7, "Inner");
    CWnd* window = CWnd::FromHandle(owner_);
    // A reference, so the checks in the steps read the state as it is at that moment.
    auto& thread = plat::detail::FrameworkThreadState::Current();
    // The first step tracks the inner menu, whose loop runs the second.
    Then([&] {
        // The outer menu is being tracked, so a second one is refused unless TPM_RECURSE is given.
        // The refusal comes back at once and uses up no step.
        EXPECT_FALSE(inner.TrackPopupMenu(TPM_RETURNCMD, 300, 300, window));
        EXPECT_EQ(inner.TrackPopupMenu(TPM_RETURNCMD | TPM_RECURSE, 300, 300, window), 7u);
        // The inner loop has ended by now, and the menu, window and capture of the outer one must
        // be in place again for the click that follows.
        EXPECT_EQ(thread.trackingMenu, menu_.m_hMenu);
        EXPECT_EQ(thread.trackingWindow, owner_);
        EXPECT_EQ(GetCapture(), owner_);
    });
    Then([&] {
        EXPECT_EQ(thread.trackingMenu, inner.m_hMenu);
        EXPECT_TRUE(PopupOf(Top())) << "the outer menu stays open";
        ClickOn(inner.m_hMenu, 0);
    });
    Then([&] { ClickOn(Top(), 4); });
    EXPECT_EQ(menu_.TrackPopupMenu(TPM_RETURNCMD, 200, 200, window), kExitItem);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(thread.trackingMenu, HMENU());
}

}  // namespace
}  // namespace afxtest
