// The report grid painting a screen of 1920 x 1080 out of 5000 rows of 30
// columns: a full repaint, a scroll by a line and by a page, a new value
// in every visible cell and in every cell of one row, each as the program
// does it. Beside each, "over_plain" is the median ratio (in turns) to
// plain GDI calls painting the same cells with the same texts on a surface
// of the same size: a background, the grid lines and every text
// right-aligned in its colour. "RowRedraw" draws a row again unchanged,
// what a one-row update costs at least.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "grid/CKxGridCtrl.h"
#include "grid/GridItem.h"
#include "grid/GridRows.h"
#include "grid/ReportFieldIds.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/support/AlternatingRatio.h"

namespace gridpaintbench {
namespace {

constexpr int kWidth = gridbench::kScreenWidth;
constexpr int kHeight = gridbench::kScreenHeight;
constexpr int kRows = 5000;
constexpr int kColumns = 30;
constexpr int kFixedColumns = 2;
constexpr int kColumnWidth = kWidth / kColumns;

// The body columns: quote fields in the order of the quote report.
constexpr std::array<WORD, kColumns - kFixedColumns> kFields = {
    kFieldOpen,          kFieldPrice,         kFieldChange,       kFieldTotalVolume, kFieldCurrentVolume,
    kFieldHigh,          kFieldLow,           kFieldBuy,          kFieldSell,        kFieldChangePercent,
    kFieldPreviousClose, kFieldVolumeRatio,   kFieldBidPrice,     kFieldBidVolume,   kFieldAskPrice,
    kFieldAskVolume,     kFieldInnerVolume,   kFieldOuterVolume,  kFieldAmount,      kFieldAveragePrice,
    kFieldAmplitude,     kFieldBidAskRatio,   kFieldBidAskDifference, kFieldBidPrice1, kFieldBidVolume1,
    kFieldAskPrice1,     kFieldAskVolume1,    kFieldTurnoverRate};

// A value of a cell as quote reports show it: signed changes and
// percentages, prices, volumes; seed makes every value new.
std::string CellText(int row, int column, unsigned seed) {
    static const char* const names[] = {"浦发银行", "白云机场", "中国石化", "深发展Ａ", "万  科Ａ", "招商银行"};
    char text[32];
    if (column == 0) {
        std::snprintf(text, sizeof text, "%06d", 600000 + row);
        return text;
    }
    if (column == 1) return names[row % 6];
    unsigned value = (static_cast<unsigned>(row) * 2654435761u) ^ (static_cast<unsigned>(column) * 40503u) ^ seed;
    value = value * 1103515245u + 12345u;
    const int magnitude = static_cast<int>((value >> 8) % 200000);
    switch (column % 4) {
        case 0: std::snprintf(text, sizeof text, "%+.2f", (magnitude - 100000) / 1000.0); break;
        case 1: std::snprintf(text, sizeof text, "%d", magnitude); break;
        case 2: std::snprintf(text, sizeof text, "%+.2f%%", (magnitude - 100000) / 10000.0); break;
        default: std::snprintf(text, sizeof text, "%.2f", magnitude / 100.0); break;
    }
    return text;
}

// The grid of the quote report filling a top-level window of the screen.
class QuoteGrid {
public:
    QuoteGrid() {
        parent_ = gridbench::MakeScreenWindow();
        grid_ = new CKxGridCtrl(kRows + 1, kColumns, 1, kFixedColumns);
        grid_->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE);
        grid_->MoveWindow(0, 0, kWidth, kHeight);
        for (int column = 0; column < kColumns; ++column) {
            grid_->SetColumnWidth(column, kColumnWidth);
            if (column >= kFixedColumns) {
                headers_[column].fieldId = kFields[column - kFixedColumns];
                grid_->SetItemData(0, column, reinterpret_cast<LPARAM>(&headers_[column]));
            }
            grid_->SetItemTextEx(0, column, ("列" + std::to_string(column)).c_str(), 0);
        }
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                grid_->SetItemTextEx(row, column, CellText(row, column, 0).c_str(), 0);
            }
        }
        Repaint();
    }
    ~QuoteGrid() { DestroyWindow(parent_->GetSafeHwnd()); }
    QuoteGrid(const QuoteGrid&) = delete;
    QuoteGrid& operator=(const QuoteGrid&) = delete;

    void Repaint() {
        grid_->Invalidate();
        grid_->UpdateWindow();
    }
    // Down a line, or a page; back to the top at the end.
    void Scroll(UINT code) {
        if (grid_->GetVisibleCellRange().maxRow >= kRows) grid_->SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid_->SendMessage(WM_VSCROLL, code, 0);
        grid_->UpdateWindow();
    }
    // A new value in every visible body cell, or in those of the first
    // visible row, written a row at a time as a quote record writes it.
    void ChangeValues(bool wholePage) {
        ++seed_;
        const GridCellRange visible = grid_->GetVisibleCellRange();
        const int last = wholePage ? visible.maxRow : visible.minRow;
        GridRows& rows = grid_->Rows();
        for (int row = visible.minRow; row <= last; ++row) {
            const GridRows::Update update(rows);
            for (int column = kFixedColumns; column <= visible.maxColumn; ++column) {
                rows.SetText(row, column, CellText(row, column, seed_).c_str());
            }
        }
    }
    // The first visible row drawn again as it is.
    void RedrawRow() { grid_->RedrawRow(grid_->GetVisibleCellRange().minRow); }
    // The texts the screen shows now, by row then column.
    std::vector<std::vector<std::string>> VisibleTexts() const {
        const GridCellRange visible = grid_->GetVisibleCellRange();
        std::vector<std::vector<std::string>> texts;
        for (int row = 0; row <= visible.maxRow; ++row) {
            if (row > 0 && row < visible.minRow) row = visible.minRow;
            std::vector<std::string>& line = texts.emplace_back();
            for (int column = 0; column < kColumns; ++column) line.push_back(grid_->GetItemText(row, column).str());
        }
        return texts;
    }

private:
    CWnd* parent_ = nullptr;
    CKxGridCtrl* grid_ = nullptr;
    std::array<GridItem, kColumns> headers_;
    unsigned seed_ = 0;
};

// The same cells painted with plain GDI calls on a bitmap of the screen's
// size.
class PlainPaint {
public:
    PlainPaint() {
        gridbench::OpenScreen();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        oldFont_ = SelectObject(dc_, font_);
        pen_ = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
    }
    ~PlainPaint() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(pen_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PlainPaint(const PlainPaint&) = delete;
    PlainPaint& operator=(const PlainPaint&) = delete;

    void Paint(const std::vector<std::vector<std::string>>& texts) {
        const int rowHeight = kHeight / static_cast<int>(texts.size());
        RECT all{0, 0, kWidth, kHeight};
        plat::FillSolidRect(dc_, &all, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc_, pen_);
        for (std::size_t row = 1; row <= texts.size(); ++row) {
            MoveToEx(dc_, 0, static_cast<int>(row) * rowHeight - 1, nullptr);
            LineTo(dc_, kWidth, static_cast<int>(row) * rowHeight - 1);
        }
        for (int column = 1; column < kColumns; ++column) {
            MoveToEx(dc_, column * kColumnWidth - 1, 0, nullptr);
            LineTo(dc_, column * kColumnWidth - 1, kHeight);
        }
        SelectObject(dc_, oldPen);
        SetBkMode(dc_, TRANSPARENT);
        for (std::size_t row = 0; row < texts.size(); ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const std::string& text = texts[row][column];
                const char sign = text.empty() ? ' ' : text[0];
                SetTextColor(dc_, sign == '+' ? RGB(255, 60, 60) : sign == '-' ? RGB(0, 230, 0) : RGB(229, 229, 229));
                const int top = static_cast<int>(row) * rowHeight;
                RECT cell{column * kColumnWidth + 1, top, (column + 1) * kColumnWidth - 2, top + rowHeight - 1};
                DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &cell,
                         DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
    HFONT font_;
    HGDIOBJ oldFont_;
    HPEN pen_;
};

// One way of painting the grid.
using GridJob = void (*)(QuoteGrid&);

void Repaint(QuoteGrid& grid) { grid.Repaint(); }
void LineScroll(QuoteGrid& grid) { grid.Scroll(SB_LINEDOWN); }
void PageScroll(QuoteGrid& grid) { grid.Scroll(SB_PAGEDOWN); }
void PageChange(QuoteGrid& grid) { grid.ChangeValues(true); }
void RowChange(QuoteGrid& grid) { grid.ChangeValues(false); }
void RowRedraw(QuoteGrid& grid) { grid.RedrawRow(); }

// The job alone: the figure of the goal.
void Grid(benchmark::State& state, GridJob job) {
    QuoteGrid grid;
    for (auto _ : state) job(grid);
}

// The plain paint of a screen of the grid alone.
void Plain(benchmark::State& state) {
    const std::vector<std::vector<std::string>> texts = QuoteGrid().VisibleTexts();
    PlainPaint plain;
    for (auto _ : state) plain.Paint(texts);
}

// The job in turns with the plain paint of the cells it shows afterwards
// (whose texts the grid has drawn by then).
void GridOverPlain(benchmark::State& state, GridJob job) {
    QuoteGrid grid;
    PlainPaint plain;
    std::vector<std::vector<std::string>> texts;
    auto ours = [&] { job(grid); };
    auto theirs = [&] { plain.Paint(texts); };
    auto between = [&] { texts = grid.VisibleTexts(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(ours, theirs, between);
    state.counters["over_plain"] = ratio.Median();
}

BENCHMARK(Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, Repaint, &Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, LineScroll, &LineScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, PageScroll, &PageScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, PageChange, &PageChange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, RowChange, &RowChange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, RowRedraw, &RowRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridOverPlain, Repaint, &Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridOverPlain, LineScroll, &LineScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridOverPlain, PageScroll, &PageScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridOverPlain, PageChange, &PageChange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GridOverPlain, RowChange, &RowChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gridpaintbench
