#pragma once
// One frame of an animated GIF as the picture control plays it: the
// decoded picture, where it lies on the logical screen, how long it shows
// and what is done with its area before the next frame.

#include <memory>

#include "platform/gdi/CBitmap.h"

struct GifFrame {
    std::unique_ptr<CBitmap> picture;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    // Hundredths of a second; -1 when the frame has no graphic control
    // extension.
    int delay = -1;
    // 0-7: 2 fills the area with the background, 3 restores what it covered.
    int disposal = 0;
};
