#include "platform/gtk/detail/PresentedPixels.h"

#include <cmath>
#include <cstring>
#include <utility>

#include <cairo.h>

#include "platform/base/CRect.h"
#include "platform/gdi/Surface.h"

namespace plat::detail {

bool PresentedPixels::Copy(const Surface& surface, const RECT& damage) {
    std::lock_guard guard(lock_);
    const bool waiting = !damage_.empty();
    if (!pixels_ || pixels_->Width() != surface.Width() || pixels_->Height() != surface.Height()) {
        auto fresh = Surface::Create(surface.Width(), surface.Height());
        if (fresh && pixels_) fresh->CopyOverlap(*pixels_);
        pixels_ = std::move(fresh);
        if (pixels_) damage_.push_back(pixels_->Bounds());
    }
    CRect area;
    const CRect bounds(surface.Bounds());
    if (pixels_ && area.IntersectRect(&damage, &bounds)) {
        const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * sizeof(Pixel);
        for (int y = area.top; y < area.bottom; ++y) {
            std::memcpy(pixels_->Row(y) + area.left, surface.Row(y) + area.left, rowBytes);
        }
        damage_.push_back(area);
    }
    return !waiting && !damage_.empty();
}

std::vector<RECT> PresentedPixels::TakeDamage() {
    std::lock_guard guard(lock_);
    return std::exchange(damage_, {});
}

bool PresentedPixels::PaintOn(cairo_t* cr, cairo_surface_t*& staging, const MakeStaging& make) {
    std::lock_guard guard(lock_);
    if (!pixels_) return false;
    const int width = pixels_->Width();
    const int height = pixels_->Height();
    if (!staging || cairo_image_surface_get_width(staging) != width ||
        cairo_image_surface_get_height(staging) != height) {
        if (staging) cairo_surface_destroy(staging);
        staging = make(width, height);
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    const CRect clip(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
    const CRect bounds(pixels_->Bounds());
    CRect area;
    if (!staging || !area.IntersectRect(&clip, &bounds)) return true;
    // Waits until the display has read what the last paint put there.
    cairo_surface_flush(staging);
    unsigned char* data = cairo_image_surface_get_data(staging);
    const int stride = cairo_image_surface_get_stride(staging);
    const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * sizeof(Pixel);
    for (int y = area.top; y < area.bottom; ++y) {
        std::memcpy(data + static_cast<std::size_t>(y) * stride + area.left * sizeof(Pixel), pixels_->Row(y) + area.left,
                    rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(staging, area.left, area.top, area.Width(), area.Height());
    cairo_save(cr);
    cairo_set_source_surface(cr, staging, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace plat::detail
