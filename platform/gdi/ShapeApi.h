#pragma once
// Closed figures outlined with the current pen and filled with the current
// brush, both through the mix mode; the fill keeps off the outline, so
// XOR drawing twice restores every pixel. Bounding boxes exclude their
// right and bottom edges; with the null pen a rectangle's fill is one
// pixel smaller on those edges. A pixel is inside a figure when its centre
// is. Curves come from Cairo without anti-aliasing; their one-pixel
// outlines are drawn solid.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// `width` and `height` are those of the corner ellipses.
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The arc runs counter-clockwise from the ray towards (xStart, yStart) to
// the ray towards (xEnd, yEnd); equal rays give the whole ellipse.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
// Filled by the polygon fill mode (ALTERNATE or WINDING); closed
// automatically. Needs at least two points.
BOOL Polygon(HDC hdc, const POINT* points, int count);
