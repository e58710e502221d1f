/*
 * Checks which object answers a message that a child control or a menu raises: the object itself,
 * its parent window, or both in turn. The handlers of the control and of the parent append to one
 * shared log, so the order of its entries is the order of dispatch. Notifications and colour
 * requests are sent straight to the parent with the control named in the message, while the button
 * commands come from simulated clicks. The menu case leaves the log alone and reads back what the
 * menu object wrote.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/CButton.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/SystemColorApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr UINT kControlId = 1001;
constexpr UINT kEatenCode = 0xFFFFFFF0u;  // a negative notification code, as controls send
constexpr UINT kSharedCode = 0xFFFFFFF1u;
const HBRUSH kControlBrush{0x1234u};

// The static lives as long as the program, so entries would carry over from one test to the next;
// the fixture clears it in SetUp.
std::vector<std::string>& NotifyLog() {
    static std::vector<std::string> log;
    return log;
}

// A button that takes some of its notifications back from its parent.
class ReflectingControl : public CButton {
public:
    bool ownColors = true;

protected:
    // A handler without a return value can't pass the notification on, so the parent's entry for
    // the same code stays unused and 42 is what the sender gets back.
    void OnEaten(NMHDR*, LRESULT* result) {
        NotifyLog().push_back("control eats");
        *result = 42;
    }
    // FALSE lets the notification go on to the parent's map, whose handler then sets the result to
    // 7.
    BOOL OnShared(NMHDR*, LRESULT*) {
        NotifyLog().push_back("control shares");
        return FALSE;
    }
    void OnClicked() { NotifyLog().push_back("control clicked"); }
    HBRUSH CtlColor(CDC*, UINT type) {
        NotifyLog().push_back("control colors " + std::to_string(type));
        // A null brush says that the control has no colours of its own, and the parent's choice is
        // used instead.
        return ownColors ? kControlBrush : HBRUSH();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingControl, CButton)
    ON_NOTIFY_REFLECT(kEatenCode, &ReflectingControl::OnEaten)
    ON_NOTIFY_REFLECT_EX(kSharedCode, &ReflectingControl::OnShared)
    ON_CONTROL_REFLECT(BN_DOUBLECLICKED, &ReflectingControl::OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class NotifiedParent : public CWnd {
protected:
    // The parent also maps the code that the control eats, so a failed reflection would show up as
    // an extra entry here.
    void OnNotifyRange(UINT id, NMHDR* header, LRESULT* result) {
        NotifyLog().push_back("parent notified " + std::to_string(id) + " " + std::to_string(header->code));
        *result = 7;
    }
    void OnChanged() { NotifyLog().push_back("parent changed"); }
    // The entry is written before the base class is called, and the base call is what asks the
    // control. That is why "parent colors" stands before "control colors" in the log.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
        NotifyLog().push_back("parent colors " + std::to_string(type));
        return CWnd::OnCtlColor(dc, wnd, type);
    }

    DECLARE_MESSAGE_MAP()
};

// Both ranges run from 1001 to 1010, so the control's id is their first value and not the only one
// accepted.
BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_NOTIFY_RANGE(kEatenCode, kControlId, kControlId + 9, &NotifiedParent::OnNotifyRange)
    ON_NOTIFY_RANGE(kSharedCode, kControlId, kControlId + 9, &NotifiedParent::OnNotifyRange)
    ON_CONTROL(BN_SETFOCUS, kControlId, &NotifiedParent::OnChanged)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class OwnerDrawnMenu : public CMenu {
public:
    UINT drawn = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn = item->itemID; }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 20; }
};

class NotificationTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        NotifyLog().clear();
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU()));
        // The parent has to exist first, as the control becomes its child. BS_NOTIFY makes the
        // button send its focus and double-click notifications; without it the command test would
        // find nothing.
        ASSERT_TRUE(control_.Create("control", WS_VISIBLE | BS_NOTIFY, CRect(0, 0, 50, 20), &parent_, kControlId));
        control_lParam_ = static_cast<LPARAM>(control_.m_hWnd.value);
    }

    // The header may live on the stack because SendMessage returns only after the handlers have
    // run. The return value is what the last of them stored in its result.
    LRESULT Notify(UINT code) {
        NMHDR header;
        header.hwndFrom = control_.m_hWnd;
        header.idFrom = kControlId;
        header.code = code;
        return parent_.SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&header));
    }

    NotifiedParent parent_;
    ReflectingControl control_;
    LPARAM control_lParam_ = 0;
};

TEST_F(NotificationTest, ReflectedNotificationIsTakenByTheControlUnlessItShares) {
    EXPECT_EQ(Notify(kEatenCode), 42);
    EXPECT_EQ(Notify(kSharedCode), 7);
    EXPECT_EQ(NotifyLog(), (std::vector<std::string>{"control eats", "control shares",
                                                     "parent notified 1001 " + std::to_string(kSharedCode)}));
}

TEST_F(NotificationTest, ControlCommandsAreReflectedBeforeTheParentMap) {
    // The first click focuses the button, the second makes a double click
    // (the button's painting asks for colours meanwhile).
    DoubleClick(control_, {5, 5});
    std::vector<std::string> commands;
    // Drops the colour requests, whose number depends on how often the button paints, and keeps
    // the commands in their order.
    std::copy_if(NotifyLog().begin(), NotifyLog().end(), std::back_inserter(commands),
                 [](const std::string& entry) { return entry.find("colors") == std::string::npos; });
    EXPECT_EQ(commands, (std::vector<std::string>{"parent changed", "control clicked"}));
}

TEST_F(NotificationTest, ControlColorsComeFromTheControlWhenItHasAny) {
    // The 6 and the 1 in the log below are the colour types that the handlers receive for the
    // static and the edit message.
    EXPECT_EQ(parent_.SendMessage(WM_CTLCOLORSTATIC, 0, control_lParam_), static_cast<LRESULT>(kControlBrush.value));
    control_.ownColors = false;
    // Without the control's colours the parent's default ones: an edit's.
    EXPECT_EQ(parent_.SendMessage(WM_CTLCOLOREDIT, 0, control_lParam_),
              static_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW).value));
    EXPECT_EQ(NotifyLog(), (std::vector<std::string>{"parent colors 6", "control colors 6", "parent colors 1",
                                                     "control colors 1"}));
}

TEST_F(NotificationTest, OwnerDrawnMenuItemsGoToTheirMenuObject) {
    OwnerDrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 29853, nullptr);
    CMenu bar;
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, menu.m_hMenu.value, "周期");
    // A WM_MEASUREITEM for a menu names the item by its id alone, so the parent must be able to
    // find 29853 in its own menu. The popup therefore hangs in the bar and the bar is set on the
    // window before the message is sent.
    ASSERT_TRUE(parent_.SetMenu(&bar));
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemID = 29853;
    parent_.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 20u);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_MENU;
    item.itemID = 29853;
    // Drawing, unlike measuring, names the menu too: for a menu item hwndItem carries the menu's
    // handle.
    item.hwndItem = HWND(menu.m_hMenu.value);
    EXPECT_EQ(parent_.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(menu.drawn, 29853u);
    // The bar is taken off the window and the popup out of the bar before the locals go.
    // RemoveMenu leaves the popup alive, so each CMenu then destroys just its own handle;
    // otherwise the bar would take the popup with it.
    parent_.SetMenu(nullptr);
    bar.RemoveMenu(0, MF_BYPOSITION);
}

}  // namespace
}  // namespace afxtest
