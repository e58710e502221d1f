/*
 * Times four kinds of drawing on memory bitmaps: XOR lines, solid cell fills, a one-to-one copy
 * and a halftone reduction. Each benchmark makes its Screen and any pens, brushes or page content
 * before the state loop, so only the drawing calls inside the loop are timed. The work of one
 * iteration is then multiplied by the iteration count to report items or bytes per second.
 * Coordinates come from loop arithmetic or a fixed seed, so each run draws the same picture.
 */
#include <benchmark/benchmark.h>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BlitApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"

namespace {

// A memory DC over a colour bitmap of the given size.
class Screen {
public:
    Screen(int width, int height)
        : dc(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)) {
        // The bitmap selected before is kept because a bitmap must not be deleted while a DC still
        // holds it; the destructor puts the old one back first.
        old_ = SelectObject(dc, bitmap_);
    }
    ~Screen() {
        SelectObject(dc, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc);
    }
    HDC dc;

private:
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Cross-hair and cursor lines: one-pixel XOR lines drawn, then erased.
void BM_XorLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Screen screen(1920, 1080);
    // A pen of width 0 is one pixel wide.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    SelectObject(screen.dc, pen);
    // XOR with white flips the colour bits, so drawing the same lines a second time restores the
    // bitmap and each iteration starts from the same pixels.
    SetROP2(screen.dc, R2_XORPEN);
    std::vector<POINT> ends;
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245 + 12345;
        return static_cast<int>((seed >> 8) % range);
    };
    // Ends 2i and 2i + 1 form line i. The braces fix the order of the two calls, x before y.
    for (int i = 0; i < 2 * count; ++i) ends.push_back({next(1920), next(1080)});
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i) {
                MoveToEx(screen.dc, ends[2 * i].x, ends[2 * i].y, nullptr);
                LineTo(screen.dc, ends[2 * i + 1].x, ends[2 * i + 1].y);
            }
        }
    }
    // Both passes count: 10000 lines make 20000 items per iteration.
    state.SetItemsProcessed(state.iterations() * count * 2);
    SelectObject(screen.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
BENCHMARK(BM_XorLines)->Arg(10000)->Unit(benchmark::kMillisecond);

// A report grid: the whole view filled, then every cell.
void BM_GridFill(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Screen screen(1280, 800);
    HBRUSH brushes[2] = {CreateSolidBrush(RGB(0, 0, 64)), CreateSolidBrush(RGB(0, 0, 96))};
    // Rows are rounded up so a part-filled last row still fits. 1200 cells give 1239 / 40 = 30
    // rows of 800 / 30 = 26 pixels; the lowest 20 pixel rows get only the background.
    const int columns = 40, width = 1280 / columns, height = 800 / ((cells + columns - 1) / columns);
    RECT all{0, 0, 1280, 800};
    for (auto _ : state) {
        plat::FillSolidRect(screen.dc, &all, RGB(0, 0, 0));
        for (int i = 0; i < cells; ++i) {
            // The extra 1 at left and top leaves a background line between cells: cell 0 covers x
            // 1 to 31 and y 1 to 25, as right and bottom are exclusive.
            RECT cell{(i % columns) * width + 1, (i / columns) * height + 1, (i % columns + 1) * width,
                      (i / columns + 1) * height};
            FillRect(screen.dc, &cell, brushes[i % 2]);
        }
    }
    state.SetItemsProcessed(state.iterations() * cells);
    // FillRect takes the brush as an argument, so neither was selected into the DC and both can be
    // deleted directly.
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
}
BENCHMARK(BM_GridFill)->Arg(1200)->Unit(benchmark::kMillisecond);

// Double buffering: a full back buffer copied to the view.
void BM_BackBufferCopy(benchmark::State& state) {
    Screen back(1280, 800), front(1280, 800);
    for (auto _ : state) BitBlt(front.dc, 0, 0, 1280, 800, back.dc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(state.iterations() * 1280LL * 800 * 4);
}
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMillisecond);

// Print preview paging: a printed A4 page (300 dots per inch) averaged
// down to the fitted preview page.
void BM_PreviewPageStretch(benchmark::State& state) {
    Screen page(2480, 3508), preview(295, 417);
    RECT all{0, 0, 2480, 3508};
    plat::FillSolidRect(page.dc, &all, RGB(255, 255, 255));
    // Bars 12 pixels high every 40 stand for text lines. The last starts at 3480 and ends at 3492,
    // inside the page.
    for (int line = 0; line < 3508; line += 40) {
        RECT text{200, line, 2280, line + 12};
        plat::FillSolidRect(page.dc, &text, RGB(0, 0, 0));
    }
    SetStretchBltMode(preview.dc, HALFTONE);
    for (auto _ : state) StretchBlt(preview.dc, 0, 0, 295, 417, page.dc, 0, 0, 2480, 3508, SRCCOPY);
    // Items are source pixels, not the far fewer preview pixels.
    state.SetItemsProcessed(state.iterations() * 2480LL * 3508);
}
BENCHMARK(BM_PreviewPageStretch)->Unit(benchmark::kMillisecond);

}  // namespace
