#pragma once
// Lines with the current pen and mix mode. A line excludes its end point,
// so a polyline draws each of its pixels once and XOR drawing twice
// restores every pixel.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// Moves the current position and restarts the pen's dash pattern.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
// Draws to (x, y), which becomes the current position; the dash pattern
// runs on from the previous LineTo.
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
// Open: n points draw n - 1 segments. Needs at least two points.
BOOL Polyline(HDC hdc, const POINT* points, int count);
