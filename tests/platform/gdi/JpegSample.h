#pragma once
// A JPEG image of one colour, made by gdk-pixbuf for the decoder tests.

#include <string>

namespace gditest {

// `rgb` is 0xRRGGBB; empty when encoding fails.
std::string MakeJpeg(int width, int height, unsigned rgb);

}  // namespace gditest
