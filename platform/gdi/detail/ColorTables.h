#pragma once
// The fixed colour tables: the default logical palette and the tables
// bitmaps are written with at 1, 4 and 8 bits per pixel when they carry
// none of their own.

#include <vector>

#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

// The 20 static colours of the default palette.
std::vector<PALETTEENTRY> DefaultPaletteEntries();

// 1 bpp: black and white; 4 bpp: the 16 standard colours; 8 bpp: those
// 16, a 6x6x6 colour cube and a 24-step grey ramp. Empty for other depths.
std::vector<RGBQUAD> DefaultColorTable(int bitsPixel);

}  // namespace plat::detail
