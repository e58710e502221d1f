#pragma once
// The pixels presented for one top-level window, shared by the thread that
// presents them and the display thread that shows them: the image the
// display paints (one it makes, shared with the X server), written where
// the window's surface changed, and the damage the display has not taken
// yet. Each presented rectangle is copied once, straight into that image;
// only until the display has made an image of the window's size are the
// pixels held in memory of their own. The lock is held only to copy rows
// or to paint them.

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
    PresentedPixels() = default;
    ~PresentedPixels();
    PresentedPixels(const PresentedPixels&) = delete;
    PresentedPixels& operator=(const PresentedPixels&) = delete;

    // Any thread. Copies the damaged rectangle of the surface (clipped to
    // it); at a new size the pixels keep what still fits and all of them
    // are damaged. True when no damage was waiting: the display must be
    // told.
    bool Copy(const Surface& surface, const RECT& damage);
    // The damage since the last call, emptied; the display joins it into
    // its own region.
    std::vector<RECT> TakeDamage();
    // Makes an RGB24 image of the given size.
    using MakeImage = std::function<cairo_surface_t*(int width, int height)>;
    // Display thread. Paints the pixels at (0, 0) under cr's clip, first
    // making the image with `make` when the pixels have a size it lacks;
    // false when there are none yet. Returns once the display has read the
    // image, so presents may write it again.
    bool PaintOn(cairo_t* cr, const MakeImage& make);
    // Display thread: lets the image go (the window goes); what is
    // presented later waits in memory of its own.
    void DropImage();

private:
    // The pixels presents write: those waiting for an image, else the image's.
    bool Latest(int& width, int& height) const;
    void TakePending(const MakeImage& make);

    std::mutex lock_;
    cairo_surface_t* image_ = nullptr;
    std::shared_ptr<Surface> pending_;
    std::vector<RECT> damage_;
};

}  // namespace plat::detail
