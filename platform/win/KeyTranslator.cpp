/*
 * Maps a virtual key and the current modifier state to one character code, trying letters, digits,
 * punctuation, the keypad and finally the control keys. The helpers return -1 for a key they do
 * not know, which CharacterOfKey uses to fall through to the next.
 */
#include "platform/win/KeyTranslator.h"

#include <cstring>

#include "platform/win/VirtualKeys.h"

namespace plat {
namespace {

struct PunctuationKey {
    int vk;
    char plain;
    char shifted;
};

constexpr PunctuationKey kPunctuationKeys[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// Indexed by digit, so it starts with the character for Shift+0; Shift+2 takes index 2, '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

int LetterCharacter(int vk, const KeyboardState& keys) {
    // Ctrl+C gives 67 - 65 + 1 = 3. With Alt held as well, the key makes its ordinary letter.
    if (keys.IsDown(VK_CONTROL) && !keys.IsDown(VK_MENU)) return vk - 'A' + 1;
    // Shift and the Caps Lock toggle cancel each other: both on give a lower-case letter.
    const bool upper = keys.IsDown(VK_SHIFT) != ((keys.KeyState(VK_CAPITAL) & 1) != 0);
    return upper ? vk : vk - 'A' + 'a';
}

int KeypadCharacter(int vk) {
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return -1;
    }
}

int ControlCharacter(int vk) {
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    default: return -1;
    }
}

}  // namespace

int CharacterOfKey(int vk, const KeyboardState& keys) {
    if (vk >= 'A' && vk <= 'Z') return LetterCharacter(vk, keys);
    // The key codes of the digits equal their ASCII codes, so the key itself is the answer without
    // Shift.
    if (vk >= '0' && vk <= '9') return keys.IsDown(VK_SHIFT) ? kShiftedDigits[vk - '0'] : vk;
    for (const PunctuationKey& key : kPunctuationKeys) {
        if (key.vk == vk) return keys.IsDown(VK_SHIFT) ? key.shifted : key.plain;
    }
    const int keypad = KeypadCharacter(vk);
    return keypad >= 0 ? keypad : ControlCharacter(vk);
}

}  // namespace plat
