/*
 * Keeps one byte per virtual key, with 0x80 for down and 0x01 for a toggle that flips on each new
 * press. Changes come in through Apply, which keeps Shift, Control and Alt in step with their left
 * and right keys, or as a whole table through CopyFrom.
 */
#include "platform/win/KeyboardState.h"

#include <cstring>

#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace plat {
namespace {

struct SidedKey {
    int generic;
    int left;
    int right;
};

constexpr SidedKey kSidedKeys[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, VK_LMENU, VK_RMENU},
};

}  // namespace

SHORT KeyboardState::KeyState(int vk) const {
    const BYTE b = Byte(vk);
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

void KeyboardState::Set(int vk, bool down) {
    if (vk < 0 || vk >= 256) return;
    BYTE& b = keys_[static_cast<std::size_t>(vk)];
    // Only a change from up to down flips the toggle, so auto-repeat leaves it alone. Starting
    // from 0x00, press and release give 0x81 and 0x01, and the next pair 0x80 and 0x00.
    if (down && !(b & 0x80)) b ^= 0x01;
    b = static_cast<BYTE>(down ? (b | 0x80) : (b & ~0x80));
}

void KeyboardState::Apply(int vk, bool down) {
    for (const SidedKey& key : kSidedKeys) {
        if (vk != key.generic && vk != key.left && vk != key.right) continue;
        // A generic key stands for its left key.
        Set(vk == key.right ? key.right : key.left, down);
        // With both Shift keys held, releasing one leaves VK_SHIFT down until the other goes up
        // too.
        const bool either = IsDown(key.left) || IsDown(key.right);
        if (either != IsDown(key.generic)) Set(key.generic, either);
        return;
    }
    Set(vk, down);
}

UINT KeyboardState::MouseKeyFlags() const {
    UINT flags = 0;
    if (IsDown(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// The pointer carries no length: the caller's buffer must have room for the whole key table.
void KeyboardState::CopyTo(BYTE* out) const { std::memcpy(out, keys_.data(), keys_.size()); }

void KeyboardState::CopyFrom(const BYTE* in) { std::memcpy(keys_.data(), in, keys_.size()); }

}  // namespace plat
