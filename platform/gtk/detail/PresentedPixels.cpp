#include "platform/gtk/detail/PresentedPixels.h"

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

bool PresentedPixels::PaintOn(cairo_t* cr) {
    std::lock_guard guard(lock_);
    if (!pixels_) return false;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels_->Data()), CAIRO_FORMAT_RGB24, pixels_->Width(), pixels_->Height(),
        pixels_->Stride());
    cairo_save(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    // Nothing may read the pixels once the lock is released.
    cairo_restore(cr);
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
    return true;
}

}  // namespace plat::detail
