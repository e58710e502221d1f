#pragma once
// The state of the 256 virtual keys: bit 0x80 down, bit 0x01 toggled (Caps
// Lock, Num Lock, Scroll Lock and every key's press parity, as Win32 keeps
// it). Shift, Ctrl and Alt also follow their left and right keys.

#include <array>

#include "platform/base/WinTypes.h"

namespace plat {

class KeyboardState {
public:
    bool IsDown(int vk) const { return (Byte(vk) & 0x80) != 0; }
    // GetKeyState's form: the high bit when down, the low bit when toggled.
    SHORT KeyState(int vk) const;
    // A key went down or up.
    void Apply(int vk, bool down);
    // The MK_ flags of mouse messages.
    UINT MouseKeyFlags() const;
    void CopyTo(BYTE* out) const;
    void CopyFrom(const BYTE* in);
    void Clear() { keys_.fill(0); }

private:
    BYTE Byte(int vk) const { return vk >= 0 && vk < 256 ? keys_[static_cast<std::size_t>(vk)] : 0; }
    void Set(int vk, bool down);

    std::array<BYTE, 256> keys_{};
};

}  // namespace plat
