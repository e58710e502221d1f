#pragma once
// A memory DC over a colour bitmap filled with one colour, for probing
// the pixels that drawing calls touch.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"

namespace gditest {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

class Canvas {
public:
    explicit Canvas(int width = 24, int height = 16, COLORREF fill = RGB(255, 255, 255))
        : width_(width), height_(height) {
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        dc = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc, bitmap_);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(dc, old_);
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(COLORREF color) {
        RECT all{0, 0, width_, height_};
        plat::FillSolidRect(dc, &all, color);
    }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel(dc, x, y));
        }
        return pixels;
    }
    // A row as text: '#' where the pixel is `ink`, '.' elsewhere.
    std::string Row(int y, COLORREF ink) const {
        std::string row;
        for (int x = 0; x < width_; ++x) row += GetPixel(dc, x, y) == ink ? '#' : '.';
        return row;
    }
    std::vector<std::string> Rows(COLORREF ink) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) rows.push_back(Row(y, ink));
        return rows;
    }
    int Count(COLORREF color) const {
        int n = 0;
        for (COLORREF c : Pixels()) n += c == color;
        return n;
    }
    HBITMAP Bitmap() const { return bitmap_; }

    HDC dc;

private:
    int width_;
    int height_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Fills a canvas with a pattern of distinct colours, so that any change
// to any pixel shows.
inline void Scramble(Canvas& canvas, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(canvas.dc, x, y,
                     RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 91) & 0xFF, (x * y * 13) & 0xFF));
        }
    }
}

// Selects objects into a DC for a scope, then restores the DC's own and
// deletes them.
class Selected {
public:
    Selected(HDC dc, std::initializer_list<HGDIOBJ> objects) : dc_(dc) {
        for (HGDIOBJ object : objects) {
            objects_.push_back(object);
            previous_.push_back(SelectObject(dc, object));
        }
    }
    ~Selected() {
        for (std::size_t i = objects_.size(); i-- > 0;) {
            SelectObject(dc_, previous_[i]);
            DeleteObject(objects_[i]);
        }
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    std::vector<HGDIOBJ> objects_;
    std::vector<HGDIOBJ> previous_;
};

}  // namespace gditest
