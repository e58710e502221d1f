#include "platform/gtk/detail/PresentedPixels.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/Surface.h"

namespace gtktest {
namespace {

using plat::Pixel;
using plat::Surface;
using plat::detail::PresentedPixels;

std::shared_ptr<Surface> Filled(int width, int height, Pixel value) {
    auto surface = Surface::Create(width, height);
    surface->Fill(value);
    return surface;
}

std::vector<CRect> TakenDamage(PresentedPixels& pixels) {
    const std::vector<RECT> areas = pixels.TakeDamage();
    return {areas.begin(), areas.end()};
}

// Stands in for the display's images.
cairo_surface_t* MakeImage(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

// What PaintOn shows, read back from an image of the given size; `made`
// counts the images the display had to make.
std::vector<Pixel> Shown(PresentedPixels& pixels, int width, int height, int* made = nullptr) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(target);
    EXPECT_TRUE(pixels.PaintOn(cr, [made](int w, int h) {
        if (made) ++*made;
        return MakeImage(w, h);
    }));
    cairo_destroy(cr);
    cairo_surface_flush(target);
    std::vector<Pixel> shown;
    const auto* data = cairo_image_surface_get_data(target);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(data + y * cairo_image_surface_get_stride(target));
        for (int x = 0; x < width; ++x) shown.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(target);
    return shown;
}

TEST(PresentedPixelsTest, TheDisplayIsToldOnceForDamageItHasNotTaken) {
    PresentedPixels pixels;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    cairo_t* cr = cairo_create(target);
    EXPECT_FALSE(pixels.PaintOn(cr, &MakeImage)) << "nothing presented yet";
    cairo_destroy(cr);
    cairo_surface_destroy(target);

    const auto red = Filled(8, 6, 0xFF0000);
    // The first present of a size damages all of it.
    EXPECT_TRUE(pixels.Copy(*red, {1, 1, 3, 3}));
    EXPECT_FALSE(pixels.Copy(*red, {5, 4, 7, 6}));
    EXPECT_EQ(TakenDamage(pixels), (std::vector<CRect>{{0, 0, 8, 6}, {1, 1, 3, 3}, {5, 4, 7, 6}}));
    EXPECT_TRUE(pixels.TakeDamage().empty());

    // Damage past the surface is clipped to it; none inside tells nothing.
    EXPECT_FALSE(pixels.Copy(*red, {20, 20, 30, 30}));
    EXPECT_TRUE(pixels.Copy(*red, {6, 4, 12, 9}));
    EXPECT_EQ(TakenDamage(pixels), std::vector<CRect>{CRect(6, 4, 8, 6)});
}

// Presents write the display's image itself once it has one of their
// size: it is made once per size, and pixels outside the damage stay.
TEST(PresentedPixelsTest, OnlyTheDamageIsCopiedAndANewSizeKeepsWhatFits) {
    PresentedPixels pixels;
    int made = 0;
    pixels.Copy(*Filled(4, 3, 0x0000FF), {0, 0, 4, 3});
    pixels.Copy(*Filled(4, 3, 0x00FF00), {1, 1, 3, 2});
    const Pixel b = 0x0000FF;
    const Pixel g = 0x00FF00;
    EXPECT_EQ(Shown(pixels, 4, 3, &made), (std::vector<Pixel>{b, b, b, b, b, g, g, b, b, b, b, b}));

    const Pixel w = 0xFFFFFF;
    pixels.Copy(*Filled(4, 3, w), {0, 2, 2, 3});
    EXPECT_EQ(Shown(pixels, 4, 3, &made), (std::vector<Pixel>{b, b, b, b, b, g, g, b, w, w, b, b}));
    EXPECT_EQ(made, 1);

    // Grown by a column and shrunk by a row: only the new column is damaged
    // by the present, yet all of it is to be drawn again.
    pixels.TakeDamage();
    const Pixel r = 0xFF0000;
    EXPECT_TRUE(pixels.Copy(*Filled(5, 2, r), {4, 0, 5, 2}));
    EXPECT_EQ(TakenDamage(pixels), (std::vector<CRect>{{0, 0, 5, 2}, {4, 0, 5, 2}}));
    EXPECT_EQ(Shown(pixels, 5, 2, &made), (std::vector<Pixel>{b, b, b, b, r, b, g, g, b, r}));
    EXPECT_EQ(made, 2);

    // A window that goes lets its image go; what comes later waits for one.
    pixels.DropImage();
    pixels.Copy(*Filled(5, 2, w), {0, 0, 1, 1});
    EXPECT_EQ(Shown(pixels, 5, 2, &made)[0], w);
}

}  // namespace
}  // namespace gtktest
