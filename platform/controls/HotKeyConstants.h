#pragma once
// The "msctls_hotkey32" window class: the user presses a key with its
// modifiers and the control shows and keeps it ("Ctrl + Alt + H"). Each
// change is told to the parent as WM_COMMAND with EN_CHANGE.

#include "platform/base/WinTypes.h"

inline constexpr char HOTKEY_CLASS[] = "msctls_hotkey32";

// SETHOTKEY: wParam MAKEWORD(virtual key, HOTKEYF_ flags); GETHOTKEY
// answers the same word. SETRULES: wParam the HKCOMB_ combinations that
// are refused, LOWORD(lParam) the HOTKEYF_ flags that replace a refused
// combination.
inline constexpr UINT HKM_SETHOTKEY = 0x0401;
inline constexpr UINT HKM_GETHOTKEY = 0x0402;
inline constexpr UINT HKM_SETRULES = 0x0403;

inline constexpr BYTE HOTKEYF_SHIFT = 0x01;
inline constexpr BYTE HOTKEYF_CONTROL = 0x02;
inline constexpr BYTE HOTKEYF_ALT = 0x04;
inline constexpr BYTE HOTKEYF_EXT = 0x08;

// Modifier combinations, one bit each.
inline constexpr WORD HKCOMB_NONE = 0x0001;
inline constexpr WORD HKCOMB_S = 0x0002;
inline constexpr WORD HKCOMB_C = 0x0004;
inline constexpr WORD HKCOMB_A = 0x0008;
inline constexpr WORD HKCOMB_SC = 0x0010;
inline constexpr WORD HKCOMB_SA = 0x0020;
inline constexpr WORD HKCOMB_CA = 0x0040;
inline constexpr WORD HKCOMB_SCA = 0x0080;
