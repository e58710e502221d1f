/*
 * Turns a cursor or icon handle into a self-contained CursorImage that another thread can use
 * without the GDI object. System shapes are recorded by id alone; other pictures are copied pixel
 * by pixel.
 */
#include "platform/gtk/detail/CursorImage.h"

#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/IconApi.h"

namespace plat::detail {
namespace {

// White AND-mask pixels let the screen show through.
void CopyPicture(const GdiIcon& icon, CursorImage& image) {
    image.width = icon.Width();
    image.height = icon.Height();
    image.hotSpot = icon.HotSpot();
    // The cast comes first so that the product is formed in size_t.
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const Pixel* color = icon.Color().Row(y);
        const Pixel* mask = icon.Mask().Row(y);
        for (int x = 0; x < image.width; ++x) {
            // Bits outside kPixelMask are ignored. A colour pixel 0x00FF8000 gives the bytes FF 80
            // 00, then alpha 00 under white mask and FF otherwise.
            const bool transparent = (mask[x] & kPixelMask) == kWhitePixel;
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(color[x] >> 16),
                                                 static_cast<std::uint8_t>(color[x] >> 8),
                                                 static_cast<std::uint8_t>(color[x]),
                                                 static_cast<std::uint8_t>(transparent ? 0 : 0xFF)});
        }
    }
}

}  // namespace

CursorImage CursorImage::Of(HCURSOR cursor) {
    CursorImage image;
    auto icon = GdiObjectTable::Instance().FindAs<GdiIcon>(cursor.value);
    // An unknown handle leaves the image's handle at 0, which hides the pointer.
    if (!icon) return image;
    image.handle = cursor.value;
    image.standardId = StandardCursorId(cursor);
    if (!image.standardId) CopyPicture(*icon, image);
    return image;
}

}  // namespace plat::detail
