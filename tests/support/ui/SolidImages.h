#pragma once
// An image list of squares in solid colours, one image per colour, for
// tests that look for an item's image on the screen. The caller destroys
// it (ImageList_Destroy).

#include <initializer_list>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace testsupport {

HIMAGELIST SolidImages(int side, std::initializer_list<COLORREF> colors);

}  // namespace testsupport
