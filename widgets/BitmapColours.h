#pragma once
// New bitmaps made from others pixel by pixel: the standard greys of a
// button picture turned into the system's colours, and strips joined.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

SIZE SizeOfBitmap(HBITMAP hBitmap);
// RGB(128,128,128), RGB(192,192,192) and RGB(223,223,223) become the
// system's 3D shadow, face and light; null on failure.
HBITMAP CopyWith3DColours(HBITMAP hBitmap);
// Black, RGB(128,128,128), RGB(192,192,192) and white become the system's
// button text, shadow, face and highlight; null on failure.
HBITMAP CopyWithButtonColours(HBITMAP hBitmap);
// right after left (null: none), as high as left (as right without it);
// null on failure.
HBITMAP JoinBitmaps(HBITMAP hLeft, HBITMAP hRight);
