#pragma once
// The pixels presented for one top-level window, shared by the thread that
// presents them and the display thread that shows them: a copy of the
// window's surface, written where it changed, and the damage the display
// has not taken yet. Each presented rectangle is copied once, into memory
// that stays; the lock is held only to copy rows or to paint them. The
// display paints through an image of its own kind (shared with the X
// server), which it keeps, so no paint allocates pixels.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/WinStructs.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace plat {
class Surface;
}  // namespace plat

namespace plat::detail {

class PresentedPixels {
public:
    // Any thread. Copies the damaged rectangle of the surface (clipped to
    // it); at a new size the copy keeps what still fits and all of it is
    // damaged. True when no damage was waiting: the display must be told.
    bool Copy(const Surface& surface, const RECT& damage);
    // The damage since the last call, emptied; the display joins it into
    // its own region.
    std::vector<RECT> TakeDamage();
    // Makes an RGB24 image of the given size.
    using MakeStaging = std::function<cairo_surface_t*(int width, int height)>;
    // Paints the pixels at (0, 0) under cr's clip, copied into `staging`
    // first, which `make` replaces when it is missing or of another size;
    // false when there are none yet.
    bool PaintOn(cairo_t* cr, cairo_surface_t*& staging, const MakeStaging& make);

private:
    std::mutex lock_;
    std::shared_ptr<Surface> pixels_;
    std::vector<RECT> damage_;
};

}  // namespace plat::detail
