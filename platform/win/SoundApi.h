#pragma once
// Sounds: a sound file played by name and the desktop's alert sounds.

#include "platform/base/Handle.h"

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_FILENAME = 0x00020000;

// MessageBeep types.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;

// A null sound stops every sound. Otherwise the sound names a wave file
// (a program path) that plays in place of the one playing, once or with
// SND_LOOP until stopped; it always plays asynchronously. A missing file
// plays the desktop's default sound once instead (nothing with
// SND_NODEFAULT), with a notice naming the file on disk; the answer is
// whether a sound plays. A file that cannot be played plays nothing and
// answers FALSE, with a notice.
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
// The desktop's sound for the type (MB_ICON... or 0xFFFFFFFF, a simple
// beep).
BOOL MessageBeep(UINT type);
