/*
 * Checks the data attached to a window or its class: styles, procedures, extra bytes, properties,
 * text, icons and control ids. Most tests write a value through one call and read it back through
 * another, with handlers installed by Handle stepping in where the change travels as a message.
 * Where a call must fail, several tests also check the error code it leaves. Class registrations
 * made here are undone at the end of their test, after the window using them is destroyed.
 */
#include "platform/gdi/IconApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using DataTest = WindowTest;

// WM_STYLECHANGING carries a pointer to the pending styles, so a handler can alter them before
// they are stored. Here it adds WS_VSCROLL to the requested value, and the stored style has both.
// The old value shows that creation had added WS_CLIPSIBLINGS to the requested style.
TEST_F(DataTest, StylesChangeThroughTheStyleMessages) {
    const HWND top = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    Handle(top, WM_STYLECHANGING, [](HWND, UINT, WPARAM which, LPARAM l) -> std::optional<LRESULT> {
        // Leaves extended styles alone, so the later GWL_EXSTYLE change is stored exactly as
        // given.
        if (which == static_cast<WPARAM>(GWL_STYLE))
            reinterpret_cast<STYLESTRUCT*>(l)->styleNew |= WS_VSCROLL;
        return 0;
    });
    const LONG old = SetWindowLong(top, GWL_STYLE, static_cast<LONG>(0x80880000));
    EXPECT_EQ(static_cast<DWORD>(old), WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(top, GWL_STYLE)), 0x80880000u | WS_VSCROLL);
    EXPECT_EQ(Messages(top, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    SetWindowLong(top, GWL_EXSTYLE, WS_EX_CONTEXTHELP);
    EXPECT_EQ(GetWindowLong(top, GWL_EXSTYLE), static_cast<LONG>(WS_EX_CONTEXTHELP));
}

// Procedure that CountingProc hands its messages to. It is kept in a global because a window
// procedure has a fixed signature with no room for it.
WNDPROC g_previousProc = nullptr;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 100 + CallWindowProc(g_previousProc, hwnd, message, wParam, lParam);
    return CallWindowProc(g_previousProc, hwnd, message, wParam, lParam);
}

// The original procedure answers 1 and CountingProc adds 100, so 101 proves that both ran. Putting
// the saved procedure back takes CountingProc out of the chain again.
TEST_F(DataTest, SubclassingChainsWindowProcedures) {
    const HWND top = MakeTopLevel();
    Handle(top, WM_USER, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 1; });
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 101);
    SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 1);
}

TEST_F(DataTest, WindowLongsReachIdUserDataAndExtraBytes) {
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    // Twelve bytes hold one 8-byte value at offset 0 and one 4-byte value at offset 8. An 8-byte
    // read at offset 8 would need bytes up to 16, so it fails with 0 and an error code.
    cls.cbWndExtra = 12;
    cls.lpszClassName = "ExtraBytes";
    RegisterClass(&cls);
    const HWND hwnd =
        CreateWindowEx(0, "ExtraBytes", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    const LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&cls);
    // The return value is what was stored before, and 0 here shows that extra bytes start out
    // cleared.
    EXPECT_EQ(SetWindowLongPtr(hwnd, 0, pointer), 0);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 0), pointer);
    SetWindowLong(hwnd, 8, -5);
    EXPECT_EQ(GetWindowLong(hwnd, 8), -5);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 8), 0);  // 8 bytes do not fit there
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, pointer);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), pointer);
    // Must come before UnregisterClass, which refuses a class that still has windows.
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("ExtraBytes", HINSTANCE()));
}

// One property is set, read and removed under three spellings. RemoveProp hands back the stored
// value, and a handle that names no window is refused.
TEST_F(DataTest, PropertiesIgnoreCase) {
    const HWND top = MakeTopLevel();
    EXPECT_TRUE(SetProp(top, "XPWndProp_MenuXP", HANDLE(0x20000u)));
    EXPECT_EQ(GetProp(top, "xpwndprop_menuxp"), HANDLE(0x20000u));
    EXPECT_EQ(RemoveProp(top, "XPWNDPROP_MENUXP"), HANDLE(0x20000u));
    EXPECT_FALSE(GetProp(top, "XPWndProp_MenuXP"));
    EXPECT_FALSE(SetProp(HWND(0x777u), "x", HANDLE(1u)));
}

TEST_F(DataTest, WindowTextGoesThroughMessagesAndCutsWholeCharacters) {
    const HWND top = MakeTopLevel();
    EXPECT_TRUE(SetWindowText(top, "行情分析"));
    EXPECT_EQ(backend_->Title(top), "行情分析");
    EXPECT_EQ(GetWindowTextLength(top), 8);
    // Room for five bytes and the terminator. The text takes two bytes a character, so a third
    // character would need six; the copy stops at four bytes instead of splitting it.
    char buffer[6];
    EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "行情");
    // A window may keep its caption by refusing WM_SETTEXT.
    Handle(top, WM_SETTEXT, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 0; });
    EXPECT_FALSE(SetWindowText(top, "other"));
    char full[32];
    GetWindowText(top, full, sizeof full);
    EXPECT_EQ(std::string(full), "行情分析");
}

// Setting the big icon hides the small one without dropping it: once the big icon is cleared with
// 0, the small one shows again.
TEST_F(DataTest, TheDesktopShowsATopLevelWindowsBigIconElseItsSmallOne) {
    const HWND top = MakeTopLevel();
    const HICON small = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    const HICON big = LoadIcon(HINSTANCE(), IDI_INFORMATION);
    SendMessage(top, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(small.value));
    EXPECT_EQ(backend_->DesktopIcon(top), small);
    SendMessage(top, WM_SETICON, ICON_BIG, static_cast<LPARAM>(big.value));
    EXPECT_EQ(backend_->DesktopIcon(top), big);
    SendMessage(top, WM_SETICON, ICON_BIG, 0);
    EXPECT_EQ(backend_->DesktopIcon(top), small);
    // A child's icon is its own business.
    const HWND child = MakeChild(top, 1, {0, 0, 20, 20});
    SendMessage(child, WM_SETICON, ICON_BIG, static_cast<LPARAM>(big.value));
    EXPECT_FALSE(backend_->DesktopIcon(child));
}

// The name is matched without regard to case but kept as first spelled. A second registration as
// "ckxdatatip" fails, a window can be created as "CKXDATATIP", and GetClassName still gives
// "CKxDataTip", ten characters long.
TEST_F(DataTest, ClassesRegisterOnceAndStayWhileUsed) {
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = "CKxDataTip";
    cls.hbrBackground = HBRUSH(25u);
    ASSERT_TRUE(RegisterClass(&cls));
    cls.lpszClassName = "ckxdatatip";
    EXPECT_FALSE(RegisterClass(&cls));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    const HWND tip = CreateWindowEx(WS_EX_TOOLWINDOW, "CKXDATATIP", "", WS_POPUP, 0, 0, 130, 0, HWND(),
                                    HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(tip);
    char name[32];
    EXPECT_EQ(GetClassName(tip, name, sizeof name), 10);
    EXPECT_EQ(std::string(name), "CKxDataTip");
    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(HINSTANCE(), "CKxDataTip", &info));
    EXPECT_EQ(info.style, CS_DBLCLKS);
    EXPECT_EQ(GetClassLongPtr(tip, GCLP_HBRBACKGROUND), 25u);
    // Refused while the tip window exists; the same call succeeds after DestroyWindow.
    EXPECT_FALSE(UnregisterClass("CKxDataTip", HINSTANCE()));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(tip);
    EXPECT_TRUE(UnregisterClass("CKxDataTip", HINSTANCE()));
}

// An id of -1 is found like any other and comes back from GetDlgCtrlID with its sign intact, while
// an id that no child has gives a null handle.
TEST_F(DataTest, DialogItemsAreFoundByControlId) {
    const HWND dialog = MakeTopLevel();
    const HWND ok = MakeChild(dialog, 1, {0, 0, 10, 10});
    const HWND unnamed = MakeChild(dialog, -1, {0, 0, 10, 10});
    EXPECT_EQ(GetDlgItem(dialog, 1), ok);
    EXPECT_EQ(GetDlgItem(dialog, -1), unnamed);
    EXPECT_EQ(GetDlgCtrlID(unnamed), -1);
    EXPECT_FALSE(GetDlgItem(dialog, 2));
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(ok, &process), GetCurrentThreadId());
    EXPECT_NE(process, 0u);
}

}  // namespace
}  // namespace wintest
