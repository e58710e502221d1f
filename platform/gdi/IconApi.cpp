/*
 * Creates, copies, inspects, loads and frees icons and cursors, both kept as GdiIcon objects in
 * the process-wide GdiObjectTable and told apart by their IsIcon flag. The creating functions
 * build a colour surface and an AND mask of equal size, wrap them in a GdiIcon and get its handle
 * through AddIcon. Functions that take an icon handle resolve it through FindIcon, which yields
 * null for a handle of another object type. Loading goes to ImageResources when an instance is
 * given and to the system icons or cursors otherwise.
 */
#include "platform/gdi/IconApi.h"

#include <algorithm>

#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemIconApi.h"
#include "platform/gdi/detail/GdiBitmap.h"

namespace plat::detail {

std::shared_ptr<GdiIcon> FindIcon(HICON icon) { return GdiObjectTable::Instance().FindAs<GdiIcon>(icon.value); }

// A copy of part of a surface; pixels outside it stay black.
std::shared_ptr<Surface> CopyPart(const Surface& from, int top, int width, int height, bool monochrome) {
    auto copy = Surface::Create(width, height, monochrome);
    if (!copy) return nullptr;
    // Rows stop at the end of the source and each row copies the narrower width, so a source
    // smaller than the copy is not read past its edge. Monochrome surfaces also hold one Pixel per
    // dot, so the same loop serves images and masks.
    for (int y = 0; y < height && y + top < from.Height(); ++y)
        std::copy_n(from.Row(y + top), std::min(width, from.Width()), copy->Row(y));
    return copy;
}

HICON AddIcon(std::shared_ptr<GdiIcon> icon) { return HICON(GdiObjectTable::Instance().Add(std::move(icon))); }

// Copies first, so the new bitmap shares no pixels with the icon and either can be changed or
// deleted alone.
HBITMAP AddBitmap(const Surface& pixels, int bitsPixel) {
    auto copy = CopyPart(pixels, 0, pixels.Width(), pixels.Height(), pixels.IsMonochrome());
    if (!copy) return nullptr;
    return HBITMAP(GdiObjectTable::Instance().Add(std::make_shared<detail::GdiBitmap>(std::move(copy), bitsPixel)));
}

int ValueOf(LPCSTR name) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(name)); }

}  // namespace plat::detail

HICON CreateIconIndirect(const ICONINFO* info) {
    using namespace plat::detail;
    if (info == nullptr) return nullptr;
    auto& table = plat::GdiObjectTable::Instance();
    auto mask = table.FindAs<plat::detail::GdiBitmap>(info->hbmMask.value);
    auto color = table.FindAs<plat::detail::GdiBitmap>(info->hbmColor.value);
    // A colour handle that names no bitmap is refused, not taken as absent: otherwise the mask
    // would be split into halves it does not have.
    if (!mask || (info->hbmColor && !color)) return nullptr;
    // Without colour, the mask's lower half holds the image.
    int width = mask->Width(), height = color ? color->Height() : mask->Height() / 2;
    if (color) width = color->Width();
    // With only a 32 x 64 mask, height is 32: rows 32 to 63 become the image and rows 0 to 31 the
    // AND mask. With colour, both copies take its size, and a smaller mask leaves the rest black,
    // which means opaque.
    auto image = CopyPart(color ? color->Pixels() : mask->Pixels(), color ? 0 : height, width, height, false);
    auto andMask = CopyPart(mask->Pixels(), 0, width, height, true);
    if (!image || !andMask) return nullptr;
    POINT hotSpot = info->fIcon ? POINT{width / 2, height / 2}
                                : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return AddIcon(
        std::make_shared<plat::GdiIcon>(std::move(image), std::move(andMask), info->fIcon != FALSE, hotSpot));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    using namespace plat::detail;
    auto found = FindIcon(icon);
    if (!found || info == nullptr) return FALSE;
    info->fIcon = found->IsIcon();
    info->xHotspot = static_cast<DWORD>(found->HotSpot().x);
    info->yHotspot = static_cast<DWORD>(found->HotSpot().y);
    info->hbmColor = AddBitmap(found->Color(), 32);
    info->hbmMask = AddBitmap(found->Mask(), 1);
    return info->hbmColor && info->hbmMask;
}

HICON CopyIcon(HICON icon) {
    using namespace plat::detail;
    auto found = FindIcon(icon);
    if (!found) return nullptr;
    auto image = CopyPart(found->Color(), 0, found->Width(), found->Height(), false);
    auto mask = CopyPart(found->Mask(), 0, found->Width(), found->Height(), true);
    if (!image || !mask) return nullptr;
    // Passing on the standard id lets the copy of a system cursor still answer StandardCursorId.
    return AddIcon(std::make_shared<plat::GdiIcon>(std::move(image), std::move(mask), found->IsIcon(),
                                               found->HotSpot(), found->StandardId()));
}

BOOL DestroyIcon(HICON icon) {
    // The lookup comes first so that a pen, bitmap or other object's handle is not deleted through
    // this call.
    return plat::detail::FindIcon(icon) && plat::GdiObjectTable::Instance().Delete(icon.value);
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    const int id = plat::detail::ValueOf(name);
    // Resource ids fit in 16 bits; a value outside that range gives null without a lookup.
    if (instance) return id >= 0 && id <= 0xFFFF ? plat::ImageResources::Icon(static_cast<UINT>(id)) : nullptr;
    return plat::SystemIcon(id);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    const int id = plat::detail::ValueOf(name);
    if (instance) return id >= 0 && id <= 0xFFFF ? plat::ImageResources::Cursor(static_cast<UINT>(id)) : nullptr;
    return plat::SystemCursor(id);
}

namespace plat {

int StandardCursorId(HCURSOR cursor) {
    auto found = detail::FindIcon(cursor);
    return found && !found->IsIcon() ? found->StandardId() : 0;
}

HICON CreateIconFromRgba(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) return nullptr;
    auto color = Surface::Create(width, height);
    auto mask = Surface::Create(width, height, true);
    if (!color || !mask) return nullptr;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            // Alpha 0x80 is the first opaque value. Bytes FF 80 00 FF give colour 0xFF8000 with a
            // black mask pixel; with alpha 7F the same pixel becomes black under a white mask, the
            // AND/XOR pair that leaves the background showing.
            const bool opaque = pixel[3] >= 0x80;
            color->Row(y)[x] = opaque ? (Pixel{pixel[0]} << 16) | (Pixel{pixel[1]} << 8) | pixel[2] : 0;
            mask->Row(y)[x] = opaque ? 0 : kWhitePixel;
        }
    }
    return detail::AddIcon(std::make_shared<GdiIcon>(std::move(color), std::move(mask), true, POINT{width / 2, height / 2}));
}

}  // namespace plat
