/*
 * Times repainting a full screen of quote cells, from filling the background to drawing 1200 short
 * GBK or ASCII strings. QuoteTexts builds the strings row by row, and PaintGrid finds each cell's
 * place from its index and its colour from its first character, so the two must agree on order and
 * format. BM_QuoteGrid owns the DC, bitmap, font and pen, and selects the font before PaintGrid,
 * which draws with whatever font the DC holds.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kRows = 60, kColumns = 20;
// Integer division gives rows of 13 pixels and columns of 64, so the grid is 780 pixels high and
// the lowest 20 stay background.
constexpr int kRowHeight = kHeight / kRows, kColumnWidth = kWidth / kColumns;

// The texts of one screen of the quote report: code, name, then signed
// prices, percentages and volumes; `seed` varies the values.
std::vector<std::string> QuoteTexts(unsigned seed) {
    static const char* const names[] = {"浦发银行", "白云机场", "中国石化",
                                        "深发展Ａ", "万  科Ａ", "招商银行"};
    std::vector<std::string> texts;
    char buffer[32];
    for (int row = 0; row < kRows; ++row) {
        std::snprintf(buffer, sizeof buffer, "%06d", 600000 + row);
        texts.emplace_back(buffer);
        texts.emplace_back(names[row % 6]);
        for (int column = 2; column < kColumns; ++column) {
            seed = seed * 1103515245 + 12345;
            // The value lies between -100000 and 99999. For 25000 the three formats below give
            // "+2.50%", "25000" and "+25.00".
            int value = static_cast<int>((seed >> 8) % 200000) - 100000;
            if (column % 3 == 0) {
                std::snprintf(buffer, sizeof buffer, "%+.2f%%", value / 10000.0);
            } else if (column % 3 == 1) {
                // The volume loses its sign, so PaintGrid draws it in the flat colour.
                std::snprintf(buffer, sizeof buffer, "%d", value < 0 ? -value : value);
            } else {
                std::snprintf(buffer, sizeof buffer, "%+.2f", value / 1000.0);
            }
            texts.emplace_back(buffer);
        }
    }
    return texts;
}

// One frame as the quote report paints it: background, grid lines, then
// every cell right-aligned in the rise, fall or flat colour.
void PaintGrid(HDC dc, HPEN gridPen, const std::vector<std::string>& texts) {
    RECT all{0, 0, kWidth, kHeight};
    plat::FillSolidRect(dc, &all, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, gridPen);
    for (int row = 1; row <= kRows; ++row) {
        // Lines lie on the last pixel of each row: y 12, 25 and so on. LineTo leaves out its end
        // point, so kWidth as the end still reaches the last pixel.
        MoveToEx(dc, 0, row * kRowHeight - 1, nullptr);
        LineTo(dc, kWidth, row * kRowHeight - 1);
    }
    for (int column = 1; column < kColumns; ++column) {
        MoveToEx(dc, column * kColumnWidth - 1, 0, nullptr);
        LineTo(dc, column * kColumnWidth - 1, kHeight);
    }
    // The caller's pen is deselected here, which lets the caller delete it after the last frame.
    SelectObject(dc, oldPen);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        // Texts are stored row after row: index 45 is row 2, column 5.
        int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
        COLORREF color = text[0] == '+'   ? RGB(255, 60, 60)
                         : text[0] == '-' ? RGB(0, 230, 0)
                                          : RGB(229, 229, 229);
        SetTextColor(dc, color);
        // Column 0 runs from x 1 up to but not including 62, which keeps right-aligned text clear
        // of the grid line at 63.
        RECT cell{column * kColumnWidth + 1, row * kRowHeight, (column + 1) * kColumnWidth - 2,
                  (row + 1) * kRowHeight - 1};
        // DT_VCENTER works only with DT_SINGLELINE; DT_NOPREFIX draws an ampersand as itself.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The report repainted with the same values (`fresh` 0) or with every
// value new in each frame, so every cell is converted and shaped anew.
void BM_QuoteGrid(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A negative height asks for a character height of 12 pixels rather than a cell height.
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = SelectObject(dc, font);
    HPEN gridPen = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
    unsigned seed = 1;
    std::vector<std::string> texts = QuoteTexts(seed);
    // One frame is painted before timing starts, so the cost of first use stays out of the
    // results.
    PaintGrid(dc, gridPen, texts);
    for (auto _ : state) {
        if (fresh) {
            // The clock stops while new strings are built, so the fresh case measures painting
            // only.
            state.PauseTiming();
            texts = QuoteTexts(++seed);
            state.ResumeTiming();
        }
        PaintGrid(dc, gridPen, texts);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    // The font and bitmap are deselected before they are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(gridPen);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_QuoteGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
