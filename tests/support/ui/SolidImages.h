#pragma once
// Pictures in solid colours, for tests that look for them on the screen.

#include <initializer_list>
#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace testsupport {

// An image list of squares, one image per colour. The caller destroys it
// (ImageList_Destroy).
HIMAGELIST SolidImages(int side, std::initializer_list<COLORREF> colors);
// A picture file of one colour; false when it cannot be written.
bool WriteSolidBitmap(std::string_view path, int width, int height, COLORREF color);

}  // namespace testsupport
