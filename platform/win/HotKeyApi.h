#pragma once
// Global hot keys: a key combination that reaches the program as WM_HOTKEY
// (wParam the id, lParam MAKELPARAM(modifiers, virtual key)) whichever
// program has the keyboard. A combination belongs to one registration at a
// time, ours or another program's; a window's hot keys go with the window.

#include "platform/win/WindowStructs.h"

inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;

// Null hwnd: WM_HOTKEY goes to the calling thread's queue. Fails (last
// error) for a window that is not the calling thread's, for unknown
// modifiers or a key out of range, and with
// ERROR_HOTKEY_ALREADY_REGISTERED when the combination is taken, by us or
// by another program.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
// ERROR_HOTKEY_NOT_REGISTERED when (hwnd, id) has none.
BOOL UnregisterHotKey(HWND hwnd, int id);

namespace plat {

// A desktop reports a grabbed combination pressed; false when no
// registration has it.
bool DeliverHotKey(UINT modifiers, UINT vk);

}  // namespace plat
