#pragma once
// The colours the program hands the library's windows (SetControlColor):
// the background, with a brush of it, and the text.

#include "platform/gdi/CBrush.h"

namespace compman {

struct LibraryColors {
    LibraryColors(COLORREF backgroundColor, COLORREF textColor)
        : background(backgroundColor), text(textColor), brush(backgroundColor) {}

    COLORREF background;
    COLORREF text;
    CBrush brush;
};

}  // namespace compman
