#pragma once
// Gradient fills that grids, tables and chart figures share. Both leave
// the device context's pen and brush as they found them and delete the
// objects they make.

#include "platform/base/WinStructs.h"

class CDC;

// Lines of one pixel, each in its own colour: direction 0 one row for each
// y from top to bottom - 1, direction 1 one column for each x from left to
// right - 1; any other direction draws nothing. Line i (from the top or
// left) takes near - (near - far) / n * i per channel, truncated, with n
// the number of lines (1 when there are none).
void FillGradientRect(CDC* dc, int left, int top, int right, int bottom, int direction, COLORREF farColour,
                      COLORREF nearColour);
// One-pixel bands across the rectangle from the first colour towards the
// second: band k of n takes first + (second - first) * k / n per channel.
// Horizontally band k is the column from left + k - 1 to left + k, so the
// bands start one pixel left of the rectangle; vertically it is the row
// top + k. Only the colour bytes count (0xFF000000 is black); an empty
// rectangle, or one that starts left of or above 0, draws nothing.
void FillGradientBands(CDC* dc, const RECT& rect, COLORREF first, COLORREF second, BOOL horizontal);
