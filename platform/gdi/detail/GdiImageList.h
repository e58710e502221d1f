#pragma once
// An image list: images of one size, each with the shape it shows (all
// its pixels unless the list is masked), and a background colour. It
// shares the object table with GDI objects but is none (type 0). Safe to
// draw from one thread while another changes it.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/detail/DeviceContext.h"

namespace plat::detail {

class GdiImageList : public GdiObjectBase {
public:
    struct Look {
        COLORREF background;  // behind a drawn image; CLR_NONE: transparent
        COLORREF blend;       // the colour blended in by ILD_BLEND25/50
        UINT style;           // ILD_ flags
    };

    GdiImageList(int width, int height, bool masked);

    UINT Type() const override { return 0; }
    int Describe(int, void*) const override { return 0; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;
    COLORREF SetBackground(COLORREF color);
    COLORREF Background() const;

    // A strip of images side by side (its width over the image width);
    // the shapes come from the mask (white pixels are transparent) or
    // from the pixels that differ from `maskColor`. Returns the index of
    // the first image added, or -1.
    int Add(const Surface& strip, const Surface* mask);
    int AddMasked(const Surface& strip, COLORREF maskColor);
    bool Replace(int index, const Surface& image, const Surface* mask);
    // -1 appends. Returns the index, or -1.
    int ReplaceIcon(int index, const GdiIcon& icon);
    // -1 removes every image.
    bool Remove(int index);
    // Draws image `index` at device (x, y), cut to `size`.
    bool Draw(DeviceContext& dc, int index, POINT at, SIZE size, const Look& look) const;
    std::shared_ptr<GdiIcon> MakeIcon(int index) const;

private:
    struct Image {
        std::shared_ptr<Surface> pixels;
        RegionData shape;
    };
    Image Cut(const Surface& strip, int column, const std::function<bool(int x, int y)>& opaque) const;
    int Append(std::vector<Image> images);
    bool Put(int index, Image image);

    int width_;
    int height_;
    bool masked_;
    mutable std::mutex lock_;
    std::vector<Image> images_;
    COLORREF background_;
};

}  // namespace plat::detail
