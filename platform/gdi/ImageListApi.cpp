/*
 * Offers the ImageList functions as a thin layer over GdiImageList objects kept in the
 * GdiObjectTable. Each call turns its handles into objects, checks them, and passes the work to
 * the list, which stores and draws the images. A handle of the wrong type fails the same way as an
 * unknown one, with the null, FALSE, -1, 0 or CLR_NONE that suits the return type. Drawing also
 * maps the position to device pixels, fills in default colours and adds a record when the DC is
 * recording.
 */
#include "platform/gdi/ImageListApi.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiImageList.h"

namespace plat::detail {

std::shared_ptr<detail::GdiImageList> FindImageList(HIMAGELIST list) {
    return GdiObjectTable::Instance().FindAs<detail::GdiImageList>(list.value);
}

// Null when the handle names no bitmap; Add and Replace pass that on to the list in place of mask
// pixels.
const Surface* MaskOf(HBITMAP mask) {
    auto bitmap = FindBitmap(mask);
    return bitmap ? &bitmap->Pixels() : nullptr;
}

}  // namespace plat::detail

// Of the flags only ILC_MASK is looked at, and the last two arguments, the initial and growth
// counts, are ignored.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width <= 0 || height <= 0) return nullptr;
    auto list = std::make_shared<plat::detail::GdiImageList>(width, height, (flags & ILC_MASK) != 0);
    return HIMAGELIST(plat::GdiObjectTable::Instance().Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    // The type check keeps this from deleting some other object, such as an icon, that shares the
    // handle table.
    return plat::detail::FindImageList(list) && plat::GdiObjectTable::Instance().Delete(list.value);
}

int ImageList_GetImageCount(HIMAGELIST list) {
    auto found = plat::detail::FindImageList(list);
    return found ? found->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height) {
    auto found = plat::detail::FindImageList(list);
    // Both outputs are required; if either is null, neither is written.
    if (!found || width == nullptr || height == nullptr) return FALSE;
    *width = found->Width();
    *height = found->Height();
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    auto found = plat::detail::FindImageList(list);
    auto bitmap = plat::detail::FindBitmap(image);
    // -1 marks failure because 0 is a valid index, that of the first image.
    if (!found || !bitmap) return -1;
    return found->Add(bitmap->Pixels(), plat::detail::MaskOf(mask));
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    auto found = plat::detail::FindImageList(list);
    auto bitmap = plat::detail::FindBitmap(image);
    if (!found || !bitmap) return -1;
    return found->AddMasked(bitmap->Pixels(), mask);
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    auto found = plat::detail::FindImageList(list);
    auto bitmap = plat::detail::FindBitmap(image);
    return found && bitmap && found->Replace(index, bitmap->Pixels(), plat::detail::MaskOf(mask));
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    auto found = plat::detail::FindImageList(list);
    auto image = plat::GdiObjectTable::Instance().FindAs<plat::GdiIcon>(icon.value);
    if (!found || !image) return -1;
    return found->ReplaceIcon(index, *image);
}

// Index -1 asks ReplaceIcon to append instead of replacing an existing image.
int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    auto found = plat::detail::FindImageList(list);
    return found && found->Remove(index);
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    auto found = plat::detail::FindImageList(list);
    return found ? found->SetBackground(color) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    auto found = plat::detail::FindImageList(list);
    return found ? found->Background() : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    // Zero extents and CLR_DEFAULT colours are resolved in ImageList_DrawEx to the image size, the
    // list's background and the highlight colour.
    return ImageList_DrawEx(list, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF blend, UINT style) {
    auto found = plat::detail::FindImageList(list);
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (!found || dc == nullptr) return FALSE;
    POINT at = dc->State().mapping.ToDevice(POINT{x, y});
    // Only the position is mapped. The size is taken as device pixels, and a zero or negative
    // extent means the list's image size on that axis.
    SIZE size{dx > 0 ? dx : found->Width(), dy > 0 ? dy : found->Height()};
    // CLR_DEFAULT is replaced here, so Draw receives the actual choice; any other value, CLR_NONE
    // included, goes through unchanged.
    plat::detail::GdiImageList::Look look{background == CLR_DEFAULT ? found->Background() : background,
                               blend == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : blend, style};
    // Comes before the recording, so a failed drawing leaves no record.
    if (!found->Draw(*dc, index, at, size, look)) return FALSE;
    if (dc->IsRecording()) {
        plat::DrawRecord record = dc->MakeRecord(plat::DrawOp::Image);
        // The recorded rectangle is no larger than one image. For a 16 x 16 list drawn at (100,
        // 50), dx and dy of 32 still record {100, 50, 116, 66}, while 8 and 8 record {100, 50,
        // 108, 58}.
        record.rect = {at.x, at.y, at.x + std::min<LONG>(size.cx, found->Width()),
                       at.y + std::min<LONG>(size.cy, found->Height())};
        record.image = index;
        record.rop = style;
        dc->Record(std::move(record));
    }
    return TRUE;
}

// The icon gets a handle of its own in the table, which the caller releases with DestroyIcon. The
// flags are ignored, so no drawing style affects the result.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    auto found = plat::detail::FindImageList(list);
    auto icon = found ? found->MakeIcon(index) : nullptr;
    return icon ? HICON(plat::GdiObjectTable::Instance().Add(std::move(icon))) : nullptr;
}
