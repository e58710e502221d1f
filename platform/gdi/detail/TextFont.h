#pragma once
// A font realised at one device size: the metrics text layout and drawing
// use, in device pixels. Made once by the FontEngine and shared between
// threads.

#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

struct TextFont {
    int id = 0;            // unique in the run; shapes are cached by it
    int em = 0;            // the character height in pixels
    int quarterTurns = 0;  // the escapement in quarter turns counter-clockwise
    TEXTMETRIC metrics;
    int underlineOffset = 1;  // rows from the baseline down to the underline
    int strikeOffset = 0;     // rows from the baseline up to the strike-out
    int lineThickness = 1;
    bool underline = false;
    bool strikeOut = false;

    // An offset along and below the baseline, as a device offset.
    POINT Turn(int along, int down) const {
        switch (quarterTurns & 3) {
            case 1: return {down, -along};
            case 2: return {-along, -down};
            case 3: return {-down, along};
            default: return {along, down};
        }
    }
};

}  // namespace plat::detail
