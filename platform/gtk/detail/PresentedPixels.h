#pragma once
// The pixels presented for one top-level window, shared by the thread that
// presents them and the display thread that shows them: a copy of the
// window's surface, written where it changed, and the damage the display
// has not taken yet. Each presented rectangle is copied once, into memory
// that stays; the lock is held only to copy rows or to paint them.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/WinStructs.h"

typedef struct _cairo cairo_t;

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
    // Paints the pixels at (0, 0) with cr's clip; false when there are
    // none yet.
    bool PaintOn(cairo_t* cr);

private:
    std::mutex lock_;
    std::shared_ptr<Surface> pixels_;
    std::vector<RECT> damage_;
};

}  // namespace plat::detail
