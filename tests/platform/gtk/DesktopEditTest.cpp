#include <string>

#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/gtk/DesktopTest.h"

namespace gtktest {
namespace {

// Chinese typed on the X keyboard reaches an edit control through GTK's
// input method: GTK's own method composes a character from its code
// (Ctrl+Shift+U, hex digits, space) as fcitx and ibus compose from
// pinyin, shows the code as pre-edit text, then commits the character.
// The edit is 200 x 20 at (20, 20) of a window at (100, 100), in 宋体 12
// (lines 12 high, so its line starts 4 pixels down).
TEST_F(DesktopTest, ChineseTypedThroughTheInputMethodGoesIntoAnEdit) {
    const HWND window = MakeWindow(HWND(), {100, 100, 400, 200}, kGrey);
    const HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 20, 200, 20, window,
                                     HMENU(), HINSTANCE(), nullptr);
    const HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    SendMessage(edit, WM_SETFONT, font.value, TRUE);
    SetFocus(edit);
    const COLORREF paper = GetSysColor(COLOR_WINDOW), ink = GetSysColor(COLOR_WINDOWTEXT);
    // The pre-edit text's underline runs along the bottom of the line.
    const POINT underline{100 + 20 + 4, 100 + 20 + 4 + 11};
    ASSERT_TRUE(WaitForScreen({{underline, paper}}));

    Xdo("key ctrl+shift+u 4 e 2 d");
    EXPECT_TRUE(WaitForScreen({{underline, ink}})) << "no pre-edit text shown at the caret";
    Xdo("key space ctrl+shift+u 6 5 8 7 space");
    const auto text = [&] {
        char buffer[16] = {};
        GetWindowText(edit, buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_TRUE(WaitFor([&] { return text() == "中文"; })) << text();
    DestroyWindow(window);
    DeleteObject(font);
}

// A drop-down combo box's edit takes the composed characters the same way,
// and the combo box's text is the edit's.
TEST_F(DesktopTest, ChineseTypedThroughTheInputMethodGoesIntoAComboBoxEdit) {
    const HWND window = MakeWindow(HWND(), {100, 100, 400, 200}, kGrey);
    const HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, 20, 20,
                                      200, 120, window, HMENU(7), HINSTANCE(), nullptr);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("上海"));
    const HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_TRUE(edit);
    SetFocus(edit);
    const auto text = [&] {
        char buffer[16] = {};
        GetWindowText(combo, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Keys sent before the window shows find no focus on a busy desktop.
    ASSERT_TRUE(WaitForScreen({{POINT{100 + 260, 100 + 60}, kGrey}}));
    Xdo("key ctrl+shift+u 4 e 2 d space ctrl+shift+u 6 5 8 7 space");
    EXPECT_TRUE(WaitFor([&] { return text() == "中文"; })) << text();
    DestroyWindow(window);
}

}  // namespace
}  // namespace gtktest
