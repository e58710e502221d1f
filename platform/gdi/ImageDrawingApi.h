#pragma once
// Icons and bitmaps drawn whole, through their masks, or in the DrawState
// looks. Positions are logical; sizes are device pixels.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// Image kinds (of the image messages of controls).
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;

inline constexpr UINT DST_ICON = 0x0003;
inline constexpr UINT DST_BITMAP = 0x0004;
inline constexpr UINT DSS_NORMAL = 0x0000;
inline constexpr UINT DSS_DISABLED = 0x0020;
inline constexpr UINT DSS_MONO = 0x0080;

using DRAWSTATEPROC = BOOL (*)(HDC hdc, LPARAM data, WPARAM wData, int cx, int cy);

// At the icon's own size, through its mask.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Stretched to width x height (0: the icon's size). DI_NORMAL draws
// through the mask, DI_IMAGE the whole image, DI_MASK the mask itself;
// with `background` the rectangle is filled with that brush first.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background,
                UINT flags);
// DST_ICON (data: the HICON value) or DST_BITMAP (data: the HBITMAP value),
// cut to cx x cy (0: the image's size), in one of these states:
//   DSS_NORMAL    the image itself (an icon through its mask);
//   DSS_MONO      the image's shape in `brush` (the text colour when null):
//                 an icon's opaque pixels, a bitmap's pixels that are not
//                 white;
//   DSS_DISABLED  embossed: the shape's dark part (pixels other than
//                 white and the button face) in COLOR_3DHILIGHT one pixel
//                 right and down, then in COLOR_3DSHADOW over it.
// Other image types are refused; `proc` is not called.
BOOL DrawState(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx,
               int cy, UINT flags);
