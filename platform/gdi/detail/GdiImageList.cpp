/*
 * Keeps a list of equal-sized images, each cut from a larger surface into its own pixels plus a
 * region of the pixels that show. Additions and replacements go through Cut first, without the
 * lock, since it reads just the size and masked flag fixed at construction. Append and Put then
 * take the lock to store the result, so their callers must not hold it: the mutex is not
 * recursive. Drawing and icon making hold the lock throughout, because they work on a reference
 * into the vector.
 */
#include "platform/gdi/detail/GdiImageList.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/detail/MaskedImages.h"

namespace plat::detail {

// The image with every pixel moved `alpha`/256 of the way to `color`.
Surface Blended(const Surface& image, Pixel color, int alpha) {
    Surface out = image;
    for (int y = 0; y < out.Height(); ++y) {
        Pixel* row = out.Row(y);
        for (int x = 0; x < out.Width(); ++x) {
            Pixel mixed = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                int from = static_cast<int>((row[x] >> shift) & 0xFF),
                    to = static_cast<int>((color >> shift) & 0xFF);
                // The signed division truncates toward zero, so a channel never passes its target:
                // from 200 to 100 with alpha 128 gives 150, with alpha 64 gives 175.
                mixed |= static_cast<Pixel>(from + (to - from) * alpha / 256) << shift;
            }
            row[x] = mixed;
        }
    }
    return out;
}

void Fill(DeviceContext& dc, const RECT& rect, COLORREF color) {
    dc.Paint(PaintSource::Solid(dc.TargetPixel(color)), Rop3::FromCode(PATCOPY),
             [&](SpanPainter& painter) { painter.FillRect(rect); });
}

bool IsOpaqueMask(const Surface* mask, int x, int y) {
    // Without a mask, or beyond its edges, a pixel counts as opaque, so a small mask hides nothing
    // outside itself.
    if (mask == nullptr || x >= mask->Width() || y >= mask->Height()) return true;
    return (mask->Row(y)[x] & kPixelMask) != kWhitePixel;
}

GdiImageList::GdiImageList(int width, int height, bool masked)
    : width_(width), height_(height), masked_(masked), background_(CLR_NONE) {}

int GdiImageList::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(images_.size());
}

COLORREF GdiImageList::SetBackground(COLORREF color) {
    std::lock_guard guard(lock_);
    return std::exchange(background_, color);
}

COLORREF GdiImageList::Background() const {
    std::lock_guard guard(lock_);
    return background_;
}

// `opaque` is asked in strip coordinates, not image ones: with width 16, pixel 3 of column 2 is
// asked as x = 35.
GdiImageList::Image GdiImageList::Cut(const Surface& strip, int column,
                                const std::function<bool(int x, int y)>& opaque) const {
    int left = column * width_;
    auto inside = [&](int x, int y) { return y < strip.Height() && left + x < strip.Width(); };
    auto pixels = Surface::Create(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (inside(x, y)) pixels->Row(y)[x] = strip.Row(y)[left + x] & kPixelMask;
        }
    }
    // `inside` must be tested first: AddMasked's test reads the strip directly and would run past
    // its end. An unmasked list never calls `opaque` and shows the full rectangle, even where the
    // strip falls short.
    RegionData shape =
        masked_ ? ShapeOf(width_, height_, [&](int x, int y) { return inside(x, y) && opaque(left + x, y); })
                : RegionData(pixels->Bounds());
    return {std::move(pixels), std::move(shape)};
}

int GdiImageList::Append(std::vector<Image> images) {
    // Nothing to add gives -1, as when a strip is narrower than one image.
    if (images.empty()) return -1;
    // One lock covers the whole batch, so its images get consecutive indices starting at `first`.
    std::lock_guard guard(lock_);
    int first = static_cast<int>(images_.size());
    for (auto& image : images) images_.push_back(std::move(image));
    return first;
}

int GdiImageList::Add(const Surface& strip, const Surface* mask) {
    std::vector<Image> images;
    // The division drops a partial image at the right end: a strip 50 wide holds three images of
    // 16.
    for (int column = 0; column < strip.Width() / width_; ++column)
        images.push_back(
            Cut(strip, column, [mask](int x, int y) { return detail::IsOpaqueMask(mask, x, y); }));
    return Append(std::move(images));
}

int GdiImageList::AddMasked(const Surface& strip, COLORREF maskColor) {
    Pixel transparent = ColorToPixel(maskColor);
    std::vector<Image> images;
    for (int column = 0; column < strip.Width() / width_; ++column) {
        images.push_back(Cut(strip, column, [&strip, transparent](int x, int y) {
            // Both sides are compared without the bits outside kPixelMask. The matching pixels are
            // still stored; they are just left out of the shape.
            return (strip.Row(y)[x] & kPixelMask) != transparent;
        }));
    }
    return Append(std::move(images));
}

bool GdiImageList::Put(int index, Image image) {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(images_.size())) return false;
    images_[static_cast<std::size_t>(index)] = std::move(image);
    return true;
}

bool GdiImageList::Replace(int index, const Surface& image, const Surface* mask) {
    return Put(index,
               Cut(image, 0, [mask](int x, int y) { return detail::IsOpaqueMask(mask, x, y); }));
}

int GdiImageList::ReplaceIcon(int index, const GdiIcon& icon) {
    const RegionData& shape = icon.Shape();
    // Column 0 makes strip and image coordinates the same, so the icon's shape can be asked
    // directly. A larger icon is cut at the list's size, not scaled.
    Image cut = Cut(icon.Color(), 0, [&shape](int x, int y) { return shape.Contains(x, y); });
    if (index == -1) return Append({std::move(cut)});
    return Put(index, std::move(cut)) ? index : -1;
}

bool GdiImageList::Remove(int index) {
    std::lock_guard guard(lock_);
    if (index == -1) {
        images_.clear();
        return true;
    }
    if (index < 0 || index >= static_cast<int>(images_.size())) return false;
    // Later images move down by one, so indices held by callers for them change.
    images_.erase(images_.begin() + index);
    return true;
}

// The background comes from `look`; the list's own background_ is not consulted here.
bool GdiImageList::Draw(DeviceContext& dc, int index, POINT at, SIZE size, const Look& look) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(images_.size())) return false;
    const Image& image = images_[static_cast<std::size_t>(index)];
    // The size can only cut the image, never stretch it: a 16x16 image drawn at 10x40 covers
    // 10x16.
    RECT part{0, 0, std::min(size.cx, static_cast<LONG>(width_)),
              std::min(size.cy, static_cast<LONG>(height_))};
    RECT dst{at.x, at.y, at.x + part.right, at.y + part.bottom};
    // Draws the mask itself, black where the image shows on white, and ignores the background and
    // blend settings.
    if (look.style & ILD_MASK) {
        detail::Fill(dc, dst, RGB(255, 255, 255));
        // The shape is limited to `part` first, or it would paint outside `dst` when the size cuts
        // the image.
        FillShape(dc, at, image.shape.Intersect(RegionData(part)), PaintSource::Solid(0));
        return true;
    }
    if ((look.style & ILD_TRANSPARENT) == 0 && look.background != CLR_NONE)
        detail::Fill(dc, dst, look.background);
    // ILD_BLEND50 wins when both blend flags are set; 128 and 64 are the half and quarter of 256
    // that Blended expects.
    int alpha = (look.style & ILD_BLEND50) ? 128 : (look.style & ILD_BLEND25) ? 64 : 0;
    if (alpha == 0 || look.blend == CLR_NONE) {
        DrawMasked(dc, dst, *image.pixels, part, image.shape);
    } else {
        DrawMasked(dc, dst, detail::Blended(*image.pixels, ColorToPixel(look.blend), alpha), part,
                   image.shape);
    }
    return true;
}

std::shared_ptr<GdiIcon> GdiImageList::MakeIcon(int index) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(images_.size())) return nullptr;
    const Image& image = images_[static_cast<std::size_t>(index)];
    // The icon gets its own copy of the pixels, so it shares none with the list.
    auto pixels = std::make_shared<Surface>(*image.pixels);
    auto mask = Surface::Create(width_, height_, true);
    // White means transparent, so the mask starts fully transparent and the shape's rectangles are
    // then cleared to opaque black, the reverse of what IsOpaqueMask reads.
    mask->Fill(kWhitePixel);
    for (const RECT& r : image.shape.Rects()) {
        for (int y = r.top; y < r.bottom; ++y) std::fill(mask->Row(y) + r.left, mask->Row(y) + r.right, 0);
    }
    return std::make_shared<GdiIcon>(std::move(pixels), std::move(mask), true,
                                     POINT{width_ / 2, height_ / 2});
}

}  // namespace plat::detail
