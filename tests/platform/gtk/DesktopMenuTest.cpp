/*
 * Opens menus on a real display and operates them with X input. A menu runs its own message loop,
 * and TrackPopupMenu does not return until it ends, so the input is sent from inside that loop:
 * the owner window receives WM_ENTERIDLE and calls g_menuIdle, which looks at the screen and sends
 * the next click or key. The choice comes back as a return value or through g_commands.
 */
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/MenuApi.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/platform/gtk/DesktopTest.h"

namespace gtktest {
namespace {

constexpr LPCSTR kMenuOwnerClass = "DesktopMenuOwner";
// What the owner does each time the menu loop is idle, and the commands
// it got.
std::function<void()> g_menuIdle;
std::vector<WPARAM> g_commands;

LRESULT MenuOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && g_menuIdle) g_menuIdle();
    if (message == WM_COMMAND) g_commands.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DesktopMenuTest : public DesktopTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
        DesktopTest::SetUp();
        // The class is registered once per process, as a second registration under the same name
        // would fail.
        static const bool registered = [] {
            WNDCLASS cls;
            cls.lpfnWndProc = MenuOwnerProc;
            cls.lpszClassName = kMenuOwnerClass;
            return RegisterClass(&cls) != 0;
        }();
        ASSERT_TRUE(registered);
        owner_ = CreateWindowEx(0, kMenuOwnerClass, "menus", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return x_.TopLevelAt({200, 200}) != 0; }));
    }
    void TearDown() override {
        // The handler captures locals of the finished test by reference, so it must not run again.
        g_menuIdle = nullptr;
        g_commands.clear();
        DesktopTest::TearDown();
    }

    HWND owner_;
};

TEST_F(DesktopMenuTest, APopupOpensOnTheScreenAndTheMouseChoosesAnItem) {
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "行情");
    AppendMenu(menu, MF_STRING, 2, "资讯");
    AppendMenu(menu, MF_STRING, 3, "退出");
    // The timer keeps the loop coming round while the display catches up.
    SetTimer(owner_, 1, 20, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool clicked = false;
    bool seenOnScreen = false;
    g_menuIdle = [&] {
        RECT item;
        // The rectangle can't be had until the popup is laid out. Position 1 is the second item,
        // whose command is 2.
        if (clicked || !GetMenuItemRect(HWND(), menu, 1, &item)) return;
        // Ends the menu loop so that TrackPopupMenu returns and the expectations below can report
        // the failure.
        if (std::chrono::steady_clock::now() > deadline) EndMenu();
        const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        // Until the item's centre has the menu colour the popup isn't painted yet; the next idle
        // call looks again.
        if (x_.PixelAt(at) != GetSysColor(COLOR_MENU)) return;
        // (390, 290) is inside the owner near its bottom right corner, so differing windows mean
        // the popup isn't drawn within the owner.
        seenOnScreen = x_.TopLevelAt(at) != x_.TopLevelAt({390, 290});
        clicked = true;
        Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    };
    // With TPM_RETURNCMD the chosen command is the return value, and 0 means nothing was chosen.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr));
    KillTimer(owner_, 1);
    DestroyMenu(menu);
    EXPECT_TRUE(seenOnScreen) << "the popup is a window of its own on the display";
    EXPECT_EQ(chosen, 2u);
}

TEST_F(DesktopMenuTest, F10SelectsTheMenuBarOnARealDisplayAndTheKeysChooseFromItsMenu) {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 11, "新建(&N)");
    AppendMenu(file, MF_STRING, 12, "退出(&X)");
    AppendMenu(bar, MF_POPUP, file.value, "文件(&F)");
    ASSERT_TRUE(SetMenu(owner_, bar));
    SetFocus(owner_);
    SetTimer(owner_, 1, 20, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int step = 0;
    // The first idle call means F10 has entered the menu bar, so Down opens the submenu. Its
    // mnemonic x is sent only once the second item is visible.
    g_menuIdle = [&] {
        if (std::chrono::steady_clock::now() > deadline) EndMenu();
        RECT item;
        if (step == 0) {
            step = 1;
            Xdo("key Down");
        } else if (step == 1 && GetMenuItemRect(HWND(), file, 1, &item) &&
                   x_.PixelAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2}) == GetSysColor(COLOR_MENU)) {
            step = 2;
            Xdo("key x");
        }
    };
    Xdo("key F10");
    EXPECT_TRUE(WaitFor([] { return !g_commands.empty(); }));
    KillTimer(owner_, 1);
    // The bar is detached before it is destroyed; destroying it also destroys its submenu.
    SetMenu(owner_, HMENU());
    DestroyMenu(bar);
    EXPECT_EQ(g_commands, std::vector<WPARAM>{12});
}

}  // namespace
}  // namespace gtktest
