#pragma once
// The "SysAnimate32" window class: plays a sequence of frames. ACM_OPEN
// takes a bitmap resource (MAKEINTRESOURCE id) holding the frames side by
// side, each as wide as the bitmap is high; a clip file cannot be played
// here, so opening one fails and the control stays blank, as it does
// before anything is opened. With ACS_TRANSPARENT the colour of a
// frame's top-left pixel shows the parent's background.

#include "platform/base/WinTypes.h"

inline constexpr char ANIMATE_CLASS[] = "SysAnimate32";

// CENTER keeps the control's size and centres the frames in it; without
// it the control takes a frame's size. AUTOPLAY plays a sequence on and
// on as soon as it is opened.
inline constexpr DWORD ACS_CENTER = 0x0001;
inline constexpr DWORD ACS_TRANSPARENT = 0x0002;
inline constexpr DWORD ACS_AUTOPLAY = 0x0004;
inline constexpr DWORD ACS_TIMER = 0x0008;

// OPEN: lParam the sequence (null closes it), TRUE when opened. PLAY:
// wParam how many times (-1: until stopped), lParam MAKELONG(first frame,
// last frame), 0xFFFF being the last; equal ends just show that frame.
inline constexpr UINT ACM_OPEN = 0x0464;
inline constexpr UINT ACM_PLAY = 0x0465;
inline constexpr UINT ACM_STOP = 0x0466;
inline constexpr UINT ACM_ISPLAYING = 0x0468;

// WM_COMMAND codes to the parent.
inline constexpr WORD ACN_START = 1;
inline constexpr WORD ACN_STOP = 2;
