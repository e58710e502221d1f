#pragma once
// The clip region of a device context. Rectangles are logical, regions are
// in device coordinates; results are the kind of the resulting clip
// (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// The bounds of what drawing may touch, in logical coordinates.
int GetClipBox(HDC hdc, LPRECT rect);
// A null region removes the clip.
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
// Copies the clip into `region`: 1 when there is one, 0 when none, -1 on
// failure.
int GetClipRgn(HDC hdc, HRGN region);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);
