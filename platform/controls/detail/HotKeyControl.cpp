/*
 * Holds one hot key as a key byte and a modifier byte and shows it as text. Key messages end in
 * Change, which compares, stores, redraws, moves the caret and then sends EN_CHANGE, while
 * HKM_SETHOTKEY stores its value directly and sends no notification. Paint and PlaceCaret both
 * take their text from Caption, so the caret stands at the end of what is drawn. The rules set by
 * HKM_SETRULES act when a key is typed; a hot key set by message is taken as it is.
 */
#include "platform/controls/detail/HotKeyControl.h"

#include <cstdio>
#include <string_view>

#include "platform/controls/EditConstants.h"
#include "platform/controls/HotKeyConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CaretApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace plat::detail {
namespace {

// The text starts this far in from the left and top.
constexpr int kTextMargin = 2;

// Keys whose names are not their character.
struct KeyName {
    int vk;
    std::string_view name;
};
// Searched from the front by NameOfKey once digits, letters, function keys and keypad digits are
// ruled out, so those need no row here.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},          {VK_RETURN, "Enter"},     {VK_PAUSE, "Pause"},
    {VK_CAPITAL, "Caps Lock"}, {VK_ESCAPE, "Esc"},    {VK_SPACE, "Space"},      {VK_PRIOR, "Page Up"},
    {VK_NEXT, "Page Down"}, {VK_END, "End"},          {VK_HOME, "Home"},        {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"},      {VK_DOWN, "Down"},        {VK_SNAPSHOT, "Print Screen"},
    {VK_INSERT, "Insert"},  {VK_DELETE, "Delete"},    {VK_APPS, "Application"}, {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},      {VK_SUBTRACT, "Num -"},   {VK_DECIMAL, "Num ."},    {VK_DIVIDE, "Num /"},
    {VK_NUMLOCK, "Num Lock"}, {VK_SCROLL, "Scroll Lock"}, {0xBA, ";"},          {0xBB, "="},
    {0xBC, ","},            {0xBD, "-"},              {0xBE, "."},              {0xBF, "/"},
    {0xC0, "`"},            {0xDB, "["},              {0xDC, "\\"},             {0xDD, "]"},
    {0xDE, "'"},
};

// Digits and letters have their ASCII code as virtual key, so 0x41 gives "A". A key with no name
// gives an empty string, and the caption then shows just the modifiers.
std::string NameOfKey(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    char text[16];
    if (vk >= VK_F1 && vk <= VK_F24) {
        // F keys are numbered in a row: VK_F1 + 4 gives "F5".
        std::snprintf(text, sizeof text, "F%d", vk - VK_F1 + 1);
        return text;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        std::snprintf(text, sizeof text, "Num %d", vk - VK_NUMPAD0);
        return text;
    }
    for (const KeyName& key : kKeyNames) {
        if (key.vk == vk) return std::string(key.name);
    }
    return {};
}

bool IsModifierKey(WPARAM vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

BYTE HeldModifiers() {
    BYTE held = 0;
    // GetKeyState is negative while the key is down, as of the message being handled.
    if (GetKeyState(VK_SHIFT) < 0) held |= HOTKEYF_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) held |= HOTKEYF_CONTROL;
    if (GetKeyState(VK_MENU) < 0) held |= HOTKEYF_ALT;
    return held;
}

// The HKCOMB_ bit of shift, control and alt (bits 0 to 2) together.
constexpr WORD kCombinations[] = {HKCOMB_NONE, HKCOMB_S,  HKCOMB_C,  HKCOMB_SC,
                                  HKCOMB_A,    HKCOMB_SA, HKCOMB_CA, HKCOMB_SCA};

// Bit 24 of a key message: the key is one of the extended keys.
constexpr LPARAM kExtendedKey = 0x01000000;

}  // namespace

LRESULT HotKeyControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HKM_SETHOTKEY: return SetHotKey(LOWORD(wParam));
    // Key in the low byte, modifiers in the high byte: the layout SetHotKey takes apart.
    case HKM_GETHOTKEY: return MAKEWORD(key_, modifiers_);
    case HKM_SETRULES:
        // The hot key already held is not checked against new rules; they act from the next key
        // press on.
        refused_ = LOWORD(wParam);
        replacement_ = LOBYTE(lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(message, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP: return OnKeyUp(message, wParam, lParam);
    // The key was dealt with when it went down, so its character is dropped.
    case WM_CHAR:
    case WM_SYSCHAR: return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd_); return 0;
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    // In a dialog this keeps arrows and characters here, while Tab, Enter and Esc are not claimed.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    // Paint fills the whole client area, so erasing first would add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// Holding Ctrl stores (0, HOTKEYF_CONTROL) and shows "Ctrl + "; pressing K then stores ('K',
// HOTKEYF_CONTROL).
LRESULT HotKeyControl::OnKeyDown(UINT message, WPARAM key, LPARAM lParam) {
    const BYTE held = HeldModifiers();
    if (IsModifierKey(key)) {
        // Key 0 also drops a finished hot key, so pressing a modifier starts a new one.
        Change(0, held);
    } else if (held == 0 && (key == VK_BACK || key == VK_DELETE)) {
        // Needs no modifier held: Ctrl+Delete falls through to the last branch and becomes a hot
        // key.
        Change(0, 0);
    } else if (held == 0 && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)) {
        return Default(message, key, lParam);
    } else {
        const BYTE extended = (lParam & kExtendedKey) ? HOTKEYF_EXT : 0;
        // The extended flag is added after Ruled, since a replacement takes the place of the whole
        // modifier byte and would lose it.
        Change(static_cast<BYTE>(key), static_cast<BYTE>(Ruled(held) | extended));
    }
    return 0;
}

// Modifiers let go before a key was pressed drop out of the hot key.
LRESULT HotKeyControl::OnKeyUp(UINT message, WPARAM key, LPARAM lParam) {
    if (!IsModifierKey(key)) return Default(message, key, lParam);
    // Once a key is stored, letting go of the modifiers leaves the hot key as it is.
    if (key_ == 0) Change(0, HeldModifiers());
    return 0;
}

LRESULT HotKeyControl::OnFocus(bool focused) {
    focused_ = focused;
    if (focused) {
        // The caret is shared by the thread's windows, so it is made on gaining the focus and
        // destroyed on losing it.
        CreateCaret(hwnd_, HBITMAP(), 1, FontMetrics().tmHeight);
        PlaceCaret();
        ShowCaret(hwnd_);
    } else {
        DestroyCaret();
    }
    return 0;
}

LRESULT HotKeyControl::SetHotKey(WORD hotKey) {
    // 0x0241 splits into key 0x41 and modifiers 2 (HOTKEYF_CONTROL): "Ctrl + A".
    key_ = LOBYTE(hotKey);
    modifiers_ = HIBYTE(hotKey);
    Redraw();
    if (focused_) PlaceCaret();
    return 0;
}

void HotKeyControl::Change(BYTE key, BYTE modifiers) {
    // A held key repeats its WM_KEYDOWN; stopping here spares the parent an EN_CHANGE for each
    // repeat.
    if (key == key_ && modifiers == modifiers_) return;
    key_ = key;
    modifiers_ = modifiers;
    Redraw();
    if (focused_) PlaceCaret();
    // Sent last, so a parent that asks for the hot key in its handler gets the new one.
    Notify(EN_CHANGE);
}

BYTE HotKeyControl::Ruled(BYTE modifiers) const {
    // The mask keeps the table index within 0 to 7; HOTKEYF_EXT would run past the end. Shift and
    // Ctrl give 1 | 2 = 3, which is HKCOMB_SC.
    const BYTE combination = modifiers & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT);
    return (refused_ & kCombinations[combination]) ? replacement_ : modifiers;
}

// "Ctrl + Shift + Alt + key", "无" for none.
std::string HotKeyControl::Caption() const {
    if (key_ == 0 && modifiers_ == 0) return "无";
    std::string caption;
    if (modifiers_ & HOTKEYF_CONTROL) caption += "Ctrl + ";
    if (modifiers_ & HOTKEYF_SHIFT) caption += "Shift + ";
    if (modifiers_ & HOTKEYF_ALT) caption += "Alt + ";
    // Without a key the text ends in " + ", as if waiting for one.
    if (key_) caption += NameOfKey(key_);
    return caption;
}

void HotKeyControl::PlaceCaret() const {
    SetCaretPos(kTextMargin + TextExtent(Caption()).cx, kTextMargin);
}

void HotKeyControl::Paint(HDC hdc) const {
    const CRect client = Client();
    const bool enabled = Enabled();
    plat::FillSolidRect(hdc, &client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    const std::string caption = Caption();
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT text = client;
    // The same margin PlaceCaret uses, which keeps caret and text in line.
    text.left += kTextMargin;
    text.top += kTextMargin;
    DrawText(hdc, caption.data(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace plat::detail
