/*
 * Draws the focus outline with its own pen and then leaves the image to ImageList_Draw, so the
 * image covers the outline where they overlap.
 */
#include "foundation/ImageListItem.h"

#include "foundation/CPublicData.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"

namespace {

constexpr int kBackgroundItem = 4;

COLORREF InverseBackground() {
    const ColorItem* background = GetPublicData()->GetColorItem(kBackgroundItem);
    // Without a background item, a default-constructed ColorItem supplies the colour.
    return background ? background->GetInverseColor() : ColorItem().GetInverseColor();
}

void DrawFocusBox(CDC* dc, const CRect& box) {
    CPen dotted(PS_DOT, 1, InverseBackground());
    CPen* oldPen = dc->SelectObject(&dotted);
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.left, box.bottom);
    // The lines run on box.right and box.bottom themselves, one pixel beyond what a fill of the
    // same rectangle covers.
    dc->LineTo(box.right, box.bottom);
    dc->LineTo(box.right, box.top);
    dc->LineTo(box.left, box.top);
    dc->SelectObject(oldPen);
}

}  // namespace

int DrawImageListItem(CImageList* list, CDC* dc, int image, int x, int y, UINT style, RECT focus) {
    if ((style & kImageFocusBox) && dc) {
        CRect box(focus);
        if (box.IsRectEmpty()) box.SetRect(x - 1, y, x + 10, y + 13);
        DrawFocusBox(dc, box);
    }
    // The focus bit is cleared because ImageList_Draw would take 0x0004 as its own ILD_BLEND50
    // style.
    return ImageList_Draw(list ? list->GetSafeHandle() : HIMAGELIST(), image, dc ? dc->GetSafeHdc() : HDC(), x, y,
                          style & ~kImageFocusBox);
}
