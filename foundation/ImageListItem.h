#pragma once
// An image of an image list drawn with a dotted focus box, as lists and
// trees mark their current item.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

class CDC;
class CImageList;

// The style bit asking for the focus box; it is not passed on.
inline constexpr UINT kImageFocusBox = 0x0004;

// With kImageFocusBox in the style, first outlines the focus rectangle
// (from (x - 1, y) to (x + 10, y + 13) when it is empty) with a dotted
// pen in the inverse of the background colour item. Then draws the image
// (with no DC, nothing is drawn); the result of the image list's drawing.
int DrawImageListItem(CImageList* list, CDC* dc, int image, int x, int y, UINT style, RECT focus);
