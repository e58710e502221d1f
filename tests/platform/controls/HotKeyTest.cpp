/*
 * Sends keys to a focused hot key control and checks the combination it holds, the changes it
 * reports and what it paints. A combination is one word with the key in the low byte and the
 * modifiers in the high byte. The caption is mostly checked through the caret: CaretAfter measures
 * the expected text in the control's own font, and CaretX reads where the caret really is.
 */
#include <string_view>
#include <vector>

#include "platform/controls/EditConstants.h"
#include "platform/controls/HotKeyConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/CaretApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

class HotKeyTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        hotKey_ = MakeControl(HOTKEY_CLASS, "", WS_BORDER, {10, 10, 210, 32}, parent_, 9);
        // Simulated keys go to the window with the focus, so this must come before any key is
        // sent.
        SetFocus(hotKey_);
        Pump();
        ClearLog();
    }

    // The key stays held until Up is called for it, which lets a test look at the control halfway
    // through a combination.
    void Down(int vk) {
        backend_->KeyDown(vk);
        Pump();
    }
    void Up(int vk) {
        backend_->KeyUp(vk);
        Pump();
    }

    LRESULT HotKey() const { return SendMessage(hotKey_, HKM_GETHOTKEY, 0, 0); }
    // Counts every notification whatever its code, so an unexpected one also breaks the expected
    // number.
    int Changes() const { return static_cast<int>(Notifications(parent_).size()); }

    // Where the caret stands after the caption drawn in the control's font.
    int CaretAfter(std::string_view caption) const {
        const HDC hdc = GetDC(hotKey_);
        const HFONT font(static_cast<DWORD>(SendMessage(hotKey_, WM_GETFONT, 0, 0)));
        if (font) SelectObject(hdc, font);
        SIZE size{};
        GetTextExtentPoint32(hdc, caption.data(), static_cast<int>(caption.size()), &size);
        ReleaseDC(hotKey_, hdc);
        return 2 + size.cx;
    }
    static int CaretX() {
        POINT pt{};
        GetCaretPos(&pt);
        return pt.x;
    }

    HWND parent_;
    HWND hotKey_;
};

TEST_F(HotKeyTest, HeldModifiersShowUntilAKeyMakesTheHotKey) {
    Down(VK_CONTROL);
    EXPECT_EQ(HotKey(), MAKEWORD(0, HOTKEYF_CONTROL));
    EXPECT_EQ(CaretX(), CaretAfter("Ctrl + "));
    Down(VK_MENU);
    Down('H');
    EXPECT_EQ(HotKey(), MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT));
    EXPECT_EQ(CaretX(), CaretAfter("Ctrl + Alt + H"));
    Up('H');
    Up(VK_MENU);
    Up(VK_CONTROL);
    EXPECT_EQ(HotKey(), MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT));
    // Control, Alt and H each count as one change. Letting them go afterwards adds none, because
    // the combination already has a key.
    EXPECT_EQ(Notifications(parent_),
              (std::vector<testsupport::Notification>(3, {hotKey_, 9, EN_CHANGE})));
    // Modifiers let go without a key leave no hot key.
    Down(VK_SHIFT);
    Up(VK_SHIFT);
    EXPECT_EQ(HotKey(), 0);
    EXPECT_EQ(CaretX(), CaretAfter("无"));
}

TEST_F(HotKeyTest, SetHotKeyShowsItAndBackspaceClearsIt) {
    // A stored value n is the key n mod 256 with the modifiers n / 65536.
    const int stored = 6 * 65536 + 72;
    // 6 * 65536 is a multiple of 256, so the remainder is 72, which is 'H'. The quotient is 6,
    // which is HOTKEYF_CONTROL (2) with HOTKEYF_ALT (4).
    SendMessage(hotKey_, HKM_SETHOTKEY, MAKEWORD(stored % 256, stored / 65536), 0);
    EXPECT_EQ(HotKey(), MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT));
    EXPECT_EQ(CaretX(), CaretAfter("Ctrl + Alt + H"));
    EXPECT_EQ(Changes(), 0);
    struct Case {
        int vk;
        LRESULT hotKey;
    };
    // The cases run in order on one control, each starting from what the last one left. Tab
    // changes nothing and the other four each report one change, which gives the total of 4 below.
    const Case cases[] = {
        {VK_TAB, MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT)},  // left to the dialog
        {VK_F5, MAKEWORD(VK_F5, 0)},
        {VK_BACK, 0},
        {VK_NUMPAD3, MAKEWORD(VK_NUMPAD3, 0)},
        {VK_DELETE, 0},
    };
    for (const Case& c : cases) {
        PressKey(c.vk);
        EXPECT_EQ(HotKey(), c.hotKey) << c.vk;
    }
    EXPECT_EQ(Changes(), 4);
}

TEST_F(HotKeyTest, RulesReplaceRefusedCombinations) {
    // Keys with no modifier or with Shift alone are refused and get Control and Alt in place of
    // what was held. Shift + B therefore loses its Shift, while Control + C is allowed and stays
    // as typed.
    SendMessage(hotKey_, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    PressKey('A');
    EXPECT_EQ(HotKey(), MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT));
    Down(VK_SHIFT);
    PressKey('B');
    Up(VK_SHIFT);
    EXPECT_EQ(HotKey(), MAKEWORD('B', HOTKEYF_CONTROL | HOTKEYF_ALT));
    Down(VK_CONTROL);
    PressKey('C');
    Up(VK_CONTROL);
    EXPECT_EQ(HotKey(), MAKEWORD('C', HOTKEYF_CONTROL));
}

TEST_F(HotKeyTest, PaintsTheCaptionOnTheWindowColour) {
    SendMessage(hotKey_, HKM_SETHOTKEY, MAKEWORD(VK_F12, HOTKEYF_SHIFT), 0);
    const auto dc = PaintRecorded(hotKey_);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // Columns are scanned from left to right, so the last match is the rightmost one. If nothing
    // was drawn it stays -1 and the lower bound below fails.
    int rightmostInk = -1;
    for (int x = 0; x < 198; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (dc->GetPixel(x, y) == text) rightmostInk = x;
        }
    }
    EXPECT_EQ(dc->GetPixel(190, 10), GetSysColor(COLOR_WINDOW));
    // Ink past the end of "Shift + F1" shows that the final 2 was drawn, and the upper bound shows
    // that nothing follows it.
    EXPECT_GT(rightmostInk, CaretAfter("Shift + F1") - 1);
    EXPECT_LT(rightmostInk, CaretAfter("Shift + F12"));
}

}  // namespace
}  // namespace controlstest
