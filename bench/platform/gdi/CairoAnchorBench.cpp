// The platform's drawing against Cairo (and Pango for text) doing the same
// job on an image surface of the same size, in one process: each round
// times a batch drawn with our DC and the same batch drawn by an anchor,
// in turns, on the calling thread's processor clock, so a busy machine
// touches both alike. The Time column is a whole round; each anchor's
// counter `x_<anchor>` is the median of the rounds' ratios (ours /
// anchor) and `min_<anchor>` the smallest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/platform/gdi/anchor/AnchorRounds.h"
#include "bench/platform/gdi/anchor/AnchorSurfaces.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BlitApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"

// GLib's TRUE and FALSE macros would break the platform's headers.
#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

using cairoanchor::Interleave;
using cairoanchor::SetColor;

constexpr int kWidth = 1280, kHeight = 800;

// A memory DC and a Cairo image surface of the view's size.
struct Surfaces : cairoanchor::AnchorSurfaces {
    Surfaces() : AnchorSurfaces(kWidth, kHeight) {}
};

// A solid pen `width` pixels wide on both surfaces, as a wide pen draws:
// round ends and joins above one pixel. Drawn half a pixel in when odd, so
// Cairo's strokes cover the same pixel rows.
class SamePen {
public:
    SamePen(Surfaces& s, int width, COLORREF colour)
        : s_(s), pen_(CreatePen(PS_SOLID, width, colour)), oldPen_(SelectObject(s.dc, pen_)),
          half_(width % 2 ? 0.5 : 0) {
        cairo_set_line_width(s.cr, width);
        cairo_set_line_cap(s.cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(s.cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        SetColor(s.cr, colour);
    }
    ~SamePen() {
        SelectObject(s_.dc, oldPen_);
        DeleteObject(pen_);
    }
    SamePen(const SamePen&) = delete;
    SamePen& operator=(const SamePen&) = delete;

    // Where Cairo draws a line our pen draws through a pixel's middle.
    double Half() const { return half_; }

private:
    Surfaces& s_;
    HPEN pen_;
    HGDIOBJ oldPen_;
    const double half_;
};

class Random {
public:
    int Next(int range) {
        seed_ = seed_ * 1103515245 + 12345;
        return static_cast<int>((seed_ >> 8) % static_cast<unsigned>(range));
    }

private:
    unsigned seed_ = 12345;
};

std::vector<POINT> RandomEnds(int count) {
    Random random;
    std::vector<POINT> ends;
    for (int i = 0; i < 2 * count; ++i) ends.push_back({random.Next(kWidth), random.Next(kHeight)});
    return ends;
}

// Grid lines of a table: every row and column boundary across the view.
std::vector<POINT> GridEnds() {
    std::vector<POINT> ends;
    for (int y = 13; y < kHeight; y += 14) {
        ends.push_back({0, y});
        ends.push_back({kWidth, y});
    }
    for (int x = 63; x < kWidth; x += 64) {
        ends.push_back({x, 0});
        ends.push_back({x, kHeight});
    }
    return ends;
}

// Price lines of a chart: `count` random walks of a minute each across the view.
std::vector<std::vector<POINT>> PriceLines(int count, int points) {
    Random random;
    std::vector<std::vector<POINT>> lines(count);
    for (auto& line : lines) {
        int y = kHeight / 2;
        for (int i = 0; i < points; ++i) {
            y = std::clamp(y + random.Next(21) - 10, 0, kHeight - 1);
            line.push_back({i * kWidth / points, y});
        }
    }
    return lines;
}

// Segments with a pen `width` pixels wide: our LineTo against a Cairo
// stroke of each segment, round ends as a wide pen has them.
void Segments(benchmark::State& state, const std::vector<POINT>& ends, int width) {
    Surfaces s;
    const SamePen pen(s, width, RGB(255, 0, 0));
    const double half = pen.Half();
    Interleave(
        state,
        [&] {
            for (std::size_t i = 0; i < ends.size(); i += 2) {
                MoveToEx(s.dc, ends[i].x, ends[i].y, nullptr);
                LineTo(s.dc, ends[i + 1].x, ends[i + 1].y);
            }
        },
        {{"cairo", [&] {
              for (std::size_t i = 0; i < ends.size(); i += 2) {
                  cairo_move_to(s.cr, ends[i].x + half, ends[i].y + half);
                  cairo_line_to(s.cr, ends[i + 1].x + half, ends[i + 1].y + half);
                  cairo_stroke(s.cr);
              }
          }}});
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(ends.size() / 2));
}

void BM_Lines1px(benchmark::State& state) { Segments(state, RandomEnds(2000), 1); }
BENCHMARK(BM_Lines1px)->Unit(benchmark::kMicrosecond);

void BM_GridLines1px(benchmark::State& state) { Segments(state, GridEnds(), 1); }
BENCHMARK(BM_GridLines1px)->Unit(benchmark::kMicrosecond);

void BM_LinesWide(benchmark::State& state) { Segments(state, RandomEnds(300), static_cast<int>(state.range(0))); }
BENCHMARK(BM_LinesWide)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Price lines: our Polyline against one Cairo path stroked per line.
void BM_Polylines(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const auto lines = PriceLines(20, 241);
    Surfaces s;
    const SamePen pen(s, width, RGB(255, 255, 0));
    const double half = pen.Half();
    Interleave(
        state,
        [&] {
            for (const auto& line : lines) Polyline(s.dc, line.data(), static_cast<int>(line.size()));
        },
        {{"cairo", [&] {
              for (const auto& line : lines) {
                  cairo_move_to(s.cr, line[0].x + half, line[0].y + half);
                  for (const auto& p : line) cairo_line_to(s.cr, p.x + half, p.y + half);
                  cairo_stroke(s.cr);
              }
          }}});
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}
BENCHMARK(BM_Polylines)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The cells of a report grid, one call each.
void BM_CellFills(benchmark::State& state) {
    constexpr int kColumns = 20, kRows = 57, kCellWidth = kWidth / kColumns, kCellHeight = 14;
    Surfaces s;
    HBRUSH brushes[2] = {CreateSolidBrush(RGB(0, 0, 64)), CreateSolidBrush(RGB(0, 0, 96))};
    auto cell = [&](int i) {
        return RECT{(i % kColumns) * kCellWidth + 1, (i / kColumns) * kCellHeight + 1,
                    (i % kColumns + 1) * kCellWidth, (i / kColumns + 1) * kCellHeight};
    };
    Interleave(
        state,
        [&] {
            for (int i = 0; i < kColumns * kRows; ++i) {
                RECT r = cell(i);
                FillRect(s.dc, &r, brushes[i % 2]);
            }
        },
        {{"cairo", [&] {
              for (int i = 0; i < kColumns * kRows; ++i) {
                  RECT r = cell(i);
                  SetColor(s.cr, i % 2 ? RGB(0, 0, 96) : RGB(0, 0, 64));
                  cairo_rectangle(s.cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
                  cairo_fill(s.cr);
              }
          }}});
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
}
BENCHMARK(BM_CellFills)->Unit(benchmark::kMicrosecond);

// The whole view cleared: against Cairo and against filling the same
// memory with a plain loop (memory bandwidth).
void BM_ViewFill(benchmark::State& state) {
    Surfaces s;
    RECT all{0, 0, kWidth, kHeight};
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(kWidth) * kHeight);
    int shade = 0;
    Interleave(
        state, [&] { plat::FillSolidRect(s.dc, &all, RGB(0, 0, ++shade & 0xFF)); },
        {{"cairo",
          [&] {
              SetColor(s.cr, RGB(0, 0, shade & 0xFF));
              cairo_set_operator(s.cr, CAIRO_OPERATOR_SOURCE);
              cairo_paint(s.cr);
          }},
         {"memset", [&] {
              std::fill(plain.begin(), plain.end(), static_cast<std::uint32_t>(shade));
              benchmark::DoNotOptimize(plain.data());
          }}});
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4LL);
}
BENCHMARK(BM_ViewFill)->Unit(benchmark::kMicrosecond);

// Bitmap copies: a whole back buffer, and many small pictures (icons,
// tool-bar buttons) from a strip.
void BM_BitmapCopies(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool whole = size == 0;
    Surfaces s, source;
    const int copies = whole ? 1 : 600;
    const int w = whole ? kWidth : size, h = whole ? kHeight : size;
    Random random;
    std::vector<POINT> at;
    for (int i = 0; i < copies; ++i) at.push_back({random.Next(kWidth - w + 1), random.Next(kHeight - h + 1)});
    Interleave(
        state,
        [&] {
            for (int i = 0; i < copies; ++i) BitBlt(s.dc, at[i].x, at[i].y, w, h, source.dc, i % 8 * w % kWidth, 0, SRCCOPY);
        },
        {{"cairo", [&] {
              cairo_set_operator(s.cr, CAIRO_OPERATOR_SOURCE);
              for (int i = 0; i < copies; ++i) {
                  cairo_set_source_surface(s.cr, source.surface, at[i].x - (i % 8 * w % kWidth), at[i].y);
                  cairo_rectangle(s.cr, at[i].x, at[i].y, w, h);
                  cairo_fill(s.cr);
              }
          }}});
    state.SetBytesProcessed(state.iterations() * copies * w * h * 4LL);
}
BENCHMARK(BM_BitmapCopies)->Arg(0)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// Text as a quote table draws it: right-aligned numbers and names in the
// terminal's Song face. Anchors: Pango laying out each text anew, and
// Cairo drawing glyph strings that Pango shaped once (what a cache of
// shaped texts leaves to do).
struct TextRun {
    std::string gbk;
    RECT cell;
    COLORREF color;
};

std::vector<TextRun> QuoteRuns(int em) {
    static const char* const names[] = {"浦发银行", "白云机场", "中国石化", "深发展Ａ", "万  科Ａ", "招商银行"};
    const int rowHeight = em + 4, rows = kHeight / rowHeight, columns = 16, columnWidth = kWidth / columns;
    Random random;
    std::vector<TextRun> runs;
    char buffer[32];
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int value = random.Next(200000) - 100000;
            if (column == 0) {
                std::snprintf(buffer, sizeof buffer, "%06d", 600000 + row);
            } else if (column == 1) {
                std::snprintf(buffer, sizeof buffer, "%s", names[row % 6]);
            } else if (column % 3 == 0) {
                std::snprintf(buffer, sizeof buffer, "%+.2f%%", value / 10000.0);
            } else if (column % 3 == 1) {
                std::snprintf(buffer, sizeof buffer, "%d", value < 0 ? -value : value);
            } else {
                std::snprintf(buffer, sizeof buffer, "%+.2f", value / 1000.0);
            }
            COLORREF color = buffer[0] == '+' ? RGB(255, 60, 60) : buffer[0] == '-' ? RGB(0, 230, 0) : RGB(229, 229, 229);
            runs.push_back({buffer, RECT{column * columnWidth, row * rowHeight, (column + 1) * columnWidth - 2,
                                         (row + 1) * rowHeight}, color});
        }
    }
    return runs;
}

void BM_TextRuns(benchmark::State& state) {
    const int em = static_cast<int>(state.range(0));
    const auto runs = QuoteRuns(em);
    Surfaces s;
    HFONT font = CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);

    PangoContext* context = cairoanchor::NewTextContext(s.cr, em);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(cairoanchor::kSongFamilies);
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);

    std::vector<std::string> utf8;
    for (const auto& run : runs) utf8.push_back(plat::GbkToUtf8(run.gbk));
    // Shaped once, as our cache of shaped texts keeps them.
    struct Shaped {
        PangoLayout* layout;
        int width, height;
    };
    std::vector<Shaped> shaped;
    for (const auto& text : utf8) {
        PangoLayout* own = pango_layout_new(context);
        pango_layout_set_font_description(own, description);
        pango_layout_set_text(own, text.data(), static_cast<int>(text.size()));
        Shaped one{own, 0, 0};
        pango_layout_get_pixel_size(own, &one.width, &one.height);
        shaped.push_back(one);
    }
    auto place = [&](const RECT& cell, int width, int height) {
        cairo_move_to(s.cr, cell.right - width, cell.top + (cell.bottom - cell.top - height) / 2);
    };
    Interleave(
        state,
        [&] {
            for (const auto& run : runs) {
                SetTextColor(s.dc, run.color);
                RECT cell = run.cell;
                DrawText(s.dc, run.gbk.data(), static_cast<int>(run.gbk.size()), &cell,
                         DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        },
        {{"pango",
          [&] {
              for (std::size_t i = 0; i < runs.size(); ++i) {
                  SetColor(s.cr, runs[i].color);
                  pango_layout_set_text(layout, utf8[i].data(), static_cast<int>(utf8[i].size()));
                  int width = 0, height = 0;
                  pango_layout_get_pixel_size(layout, &width, &height);
                  place(runs[i].cell, width, height);
                  pango_cairo_show_layout(s.cr, layout);
              }
          }},
         {"shaped", [&] {
              for (std::size_t i = 0; i < runs.size(); ++i) {
                  SetColor(s.cr, runs[i].color);
                  place(runs[i].cell, shaped[i].width, shaped[i].height);
                  pango_cairo_show_layout(s.cr, shaped[i].layout);
              }
          }}});
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(runs.size()));
    for (auto& one : shaped) g_object_unref(one.layout);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    SelectObject(s.dc, oldFont);
    DeleteObject(font);
}
BENCHMARK(BM_TextRuns)->Arg(12)->Arg(14)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
