#pragma once
// The pictures of the program's bitmap, icon and cursor resources
// (images/manifest.txt): the picture the build drew for an id, or a
// placeholder drawn for an id without one. The generated registration
// (ImageResourceEntries.cpp) calls these makers.

#include <cstddef>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace js_resources {

class ImagePlaceholder {
public:
    // count images of width x height side by side: each a bevelled tile
    // of its own colour with its number, on the mask colour (0x00RRGGBB;
    // -1 for none) that the image list leaves transparent.
    static HBITMAP Strip(UINT id, int width, int height, int count, long mask);
    // A bevelled tile of the id's colour with its last digits.
    static HICON Icon(UINT id, int size);
    // A cross with its hot spot in the middle and the id as a row of dots.
    static HCURSOR Cursor(UINT id, int size);

    // A picture's bytes (PNG or BMP) as a bitmap; as an icon or cursor,
    // whose transparent colour is that of its top-left pixel.
    static HBITMAP Picture(const unsigned char* bytes, std::size_t size);
    static HICON PictureIcon(const unsigned char* bytes, std::size_t size);
    static HCURSOR PictureCursor(const unsigned char* bytes, std::size_t size);
};

}  // namespace js_resources
