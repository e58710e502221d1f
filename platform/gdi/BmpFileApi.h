#pragma once
// Bitmap (.bmp) files: read at 1, 4, 8, 16, 24 or 32 bits (BI_RGB or
// BI_BITFIELDS, with colour tables), written as BI_RGB at any of those
// depths. A file whose header does not fit its size is refused.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Handle.h"

namespace plat {

// A bitmap that keeps the file's depth and colour table; null when the
// bytes are not a bitmap file we read, or its bits are not all in them.
HBITMAP LoadBmp(std::string_view bytes);
// The same, refusing images of more than `maxPixels` pixels.
HBITMAP LoadBmp(std::string_view bytes, long long maxPixels);
// The file bytes at `bitCount` bits per pixel (0 = the bitmap's own
// depth); colours are matched to the bitmap's colour table when it has a
// fitting one, else to the default table of that depth.
std::optional<std::string> SaveBmp(HBITMAP bitmap, int bitCount = 0);

// The same on files named by program paths.
HBITMAP LoadBmpFile(std::string_view path);
bool SaveBmpFile(std::string_view path, HBITMAP bitmap, int bitCount = 0);

}  // namespace plat
