/*
 * Carries pixels from the presenting thread to the display's Cairo image. Copy writes rows into
 * pending_ when it exists, else straight into image_, and queues the rectangle; TakeDamage hands
 * the queue over; PaintOn first moves pending_ into an image of its size and then paints. While
 * pending_ is set it holds the newest pixels and image_ is stale. The public methods take lock_
 * themselves, while Latest and TakePending expect it to be held.
 */
#include "platform/gtk/detail/PresentedPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <cairo.h>

#include "platform/base/CRect.h"
#include "platform/gdi/Surface.h"

namespace plat::detail {

namespace {

// The stride is in bytes and may include padding, so the offset is added before the cast to Pixel.
Pixel* ImageRow(cairo_surface_t* image, int y) {
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(image) +
                                    static_cast<std::size_t>(y) * cairo_image_surface_get_stride(image));
}

// Rows [area.top, area.bottom) of columns [area.left, area.right).
template <class To, class From>
void CopyRows(const RECT& area, To&& to, From&& from) {
    // The area must lie within both sides and not be inverted: a negative width would become a
    // huge byte count.
    const std::size_t bytes = static_cast<std::size_t>(area.right - area.left) * sizeof(Pixel);
    for (int y = area.top; y < area.bottom; ++y) std::memcpy(to(y) + area.left, from(y) + area.left, bytes);
}

}  // namespace

PresentedPixels::~PresentedPixels() { DropImage(); }

bool PresentedPixels::Latest(int& width, int& height) const {
    // pending_ goes first because it is newer than the image. On false, width and height stay as
    // the caller set them.
    if (pending_) {
        width = pending_->Width();
        height = pending_->Height();
        return true;
    }
    if (!image_) return false;
    width = cairo_image_surface_get_width(image_);
    height = cairo_image_surface_get_height(image_);
    return true;
}

bool PresentedPixels::Copy(const Surface& surface, const RECT& damage) {
    std::lock_guard guard(lock_);
    // Read before anything is queued, so that only the step from no damage to some returns true
    // and a burst of presents notifies the display once.
    const bool waiting = !damage_.empty();
    int width = 0, height = 0;
    if (!Latest(width, height) || width != surface.Width() || height != surface.Height()) {
        // Until the display makes an image of the new size.
        auto fresh = Surface::Create(surface.Width(), surface.Height());
        if (fresh && pending_) {
            fresh->CopyOverlap(*pending_);
        } else if (fresh && image_) {
            // Going from 800x600 to 1024x500, for example, keeps the top left 800x500.
            const RECT fits{0, 0, std::min(width, fresh->Width()), std::min(height, fresh->Height())};
            CopyRows(fits, [&](int y) { return fresh->Row(y); }, [&](int y) { return ImageRow(image_, y); });
        }
        pending_ = std::move(fresh);
        if (pending_) damage_.push_back(pending_->Bounds());
    }
    CRect area;
    const CRect bounds(surface.Bounds());
    if (Latest(width, height) && area.IntersectRect(&damage, &bounds)) {
        const auto from = [&](int y) { return surface.Row(y); };
        if (pending_) {
            CopyRows(area, [&](int y) { return pending_->Row(y); }, from);
        } else {
            CopyRows(area, [&](int y) { return ImageRow(image_, y); }, from);
        }
        damage_.push_back(area);
    }
    return !waiting && !damage_.empty();
}

std::vector<RECT> PresentedPixels::TakeDamage() {
    std::lock_guard guard(lock_);
    // Swaps in an empty list under the lock, so the next Copy finds nothing waiting and returns
    // true again.
    return std::exchange(damage_, {});
}

void PresentedPixels::TakePending(const MakeImage& make) {
    if (!pending_) return;
    const int width = pending_->Width(), height = pending_->Height();
    // An image that already has the right size is reused and only its pixels are replaced.
    if (!image_ || cairo_image_surface_get_width(image_) != width || cairo_image_surface_get_height(image_) != height) {
        if (image_) cairo_surface_destroy(image_);
        image_ = make(width, height);
        // Cairo reports failure through an error surface rather than null, so the status decides.
        // pending_ survives a failure, and the next paint tries again.
        if (image_ && cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image_);
            image_ = nullptr;
        }
        if (!image_) return;
    }
    CopyRows(pending_->Bounds(), [&](int y) { return ImageRow(image_, y); }, [&](int y) { return pending_->Row(y); });
    cairo_surface_mark_dirty(image_);
    // From here on Copy writes into the image directly.
    pending_.reset();
}

bool PresentedPixels::PaintOn(cairo_t* cr, const MakeImage& make) {
    std::lock_guard guard(lock_);
    TakePending(make);
    // True here means that pixels are waiting but no image could be made for them; nothing was
    // painted.
    if (!image_) return pending_ != nullptr;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    // Rounded outwards so that partly covered pixels count: 10.2 to 20.5 becomes 10 to 21.
    const CRect clip(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
    const CRect bounds(0, 0, cairo_image_surface_get_width(image_), cairo_image_surface_get_height(image_));
    CRect area;
    if (!area.IntersectRect(&clip, &bounds)) return true;
    // Presents wrote the image behind Cairo's back.
    cairo_surface_mark_dirty_rectangle(image_, area.left, area.top, area.Width(), area.Height());
    cairo_save(cr);
    cairo_set_source_surface(cr, image_, 0, 0);
    // Replaces what the target holds instead of blending with it; the save and restore keep this
    // from the caller's context.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    // Waits until the display has read the image.
    cairo_surface_flush(image_);
    return true;
}

void PresentedPixels::DropImage() {
    // The mutex is not recursive, so no caller may hold it here. pending_ and damage_ are left as
    // they are.
    std::lock_guard guard(lock_);
    if (!image_) return;
    cairo_surface_destroy(image_);
    image_ = nullptr;
}

}  // namespace plat::detail
