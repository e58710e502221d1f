#pragma once
// A hot key as the hot-key file and the key table keep it: modifier bits
// and a virtual-key code.

#include "platform/base/WinTypes.h"

struct HotKeyRecord {
    // Modifier bits; the key table's own values, not the window messages'.
    static constexpr WORD kCtrl = 8;
    static constexpr WORD kShift = 4;
    static constexpr WORD kAlt = 16;

    // The key of the key table: the key code in the high word.
    DWORD TableKey() const { return static_cast<DWORD>(keyCode) << 16 | modifiers; }
    bool IsEmpty() const { return modifiers == 0 && keyCode == 0; }

    WORD modifiers = 0;
    WORD keyCode = 0;
};
