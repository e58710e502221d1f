#pragma once
// The character a key-down makes on a US keyboard layout, as
// TranslateMessage turns WM_KEYDOWN into WM_CHAR.

#include "platform/win/KeyboardState.h"

namespace plat {

// The character code, or -1 when the key makes none.
int CharacterOfKey(int vk, const KeyboardState& keys);

}  // namespace plat
