#pragma once
// Device contexts: creation, selected objects, colours and modes, saved
// states and device capabilities; and the calls through which the window
// manager hands out DCs on window surfaces.

#include <memory>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"

inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// A memory DC (with a 1x1 monochrome bitmap) compatible with `hdc`, or
// with the screen when `hdc` is null.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDC);

// Returns the previous object of the kind, or null on failure (unknown
// handles; a bitmap on a DC that is not a memory DC or selected into
// another DC). A region becomes the clip region and its kind is returned.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mix);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin);
int GetDeviceCaps(HDC hdc, int index);

namespace plat {

// A DC on part of a window surface: device (0, 0) lies at `origin` on the
// surface and drawing stays inside `visible` (device coordinates). Delete
// it with DeleteDC; the surface outlives it through the shared pointer.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const RegionData& visible);
// The bounding box, in surface coordinates, of the pixels the DC touched
// since it was made or last asked; empty when none.
RECT TakeDamage(HDC hdc);
// The same pixels as a few rectangles, none overlapping another.
std::vector<RECT> TakeDamageAreas(HDC hdc);

// A DC of width x height with nothing to draw on: text is shaped and
// measured as on a window's DC, and drawing leaves no pixels; for timing
// what a painter works out apart from its drawing.
HDC CreateMeasuringDC(int width, int height);

// A DC like a window's, on a white surface of its own, that also records
// every primitive in device coordinates.
HDC CreateRecordingDC(int width, int height);
// The records so far; null when the DC does not record.
const std::vector<DrawRecord>* GetDrawRecords(HDC hdc);

}  // namespace plat
