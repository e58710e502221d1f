// The line tools on a figure of 2500 daily bars, printed as "ratio"
// (AlternatingRatio, processor time):
// - a ".dawline" file of 10 000 segments and rectangles loaded and drawn,
//   against reading the same bytes and drawing the same lines with plain
//   MoveTo/LineTo calls (goal at most 1.2);
// - one hit test over 200 tools that all miss the point (goal under
//   0.2 ms);
// - a regression band fitted over the 2500 bars, against a hand-written
//   least-squares loop with the high and low scan over the same bars
//   (goal at most 1.2);
// - 200 golden sections and Fibonacci time zones drawn, against drawing
//   their segments and labels directly (goal at most 1.2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/lines/CDrawLineRegBand.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/AppPath.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/FileSystem.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MemorySurface.h"

namespace linetoolbench {
namespace {

// Times the line tools through a synthetic figure whose bars and tool positions come from
// formulas, so every run sees the same data. Each benchmark builds its own BarFigure, fills it
// with tools before the timing loop and then calls the figure or a tool inside it. Three of them
// pass a tool lambda and a plain lambda to AlternatingRatio and publish the median as a counter;
// the hit test relies on the library's own time. Only the load benchmark touches the disk, and its
// file must be written before the first pass.
constexpr int kBars = 2500;
constexpr int kFileLines = 10000;
constexpr int kHitLines = 200;
constexpr int kSegmentKind = 30084;
constexpr int kRectKind = 30095;
constexpr int kRegressionBandKind = 30091;
constexpr int kGoldenKind = 30087;
constexpr int kFibonacciKind = 30094;
constexpr int kLevelToolCount = 200;
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// Bars 0.4 pixels apart, values 0 to 600 over the height: the K-line
// figure's conversions without its region.
class BarFigure : public CKxMinuteFigure {
public:
    BarFigure() : CKxMinuteFigure(CRect(0, 0, kWidth, kHeight), CRect()) {
        // The value range equals the height, so one value unit is one pixel, in step with
        // DataToPixel. Flags and margins of zero go with a draw rectangle that covers the whole
        // surface.
        m_minValue.value = 0.0;
        m_maxValue.value = kHeight;
        m_pPainter->SetFlags(0);
        m_pPainter->SetMargins(0, 0, 0, 0);
        m_pPainter->SetDrawRect(CRect(0, 0, kWidth, kHeight));
        SetFixedId(kMainFigureId, kDragBoth);
        for (int i = 0; i < kBars; ++i) {
            KLineRecord bar{};
            bar.time = 20000101 + i;
            // Closes stay within 250 to 350, highs up to 6 above and lows up to 4 below. Bar 3
            // gives 111 % 101 = 10, so close 260, high 263 and low 257.
            bar.close = 300 + (i * 37 % 101) - 50;
            bar.high = bar.close + i % 7;
            bar.low = bar.close - i % 5;
            bars.push_back(bar);
        }
    }
    // The 2500 bars span exactly the 1000 pixels. The cast drops the fraction, so two or three
    // neighbouring bars share one column: bars 5, 6 and 7 all land on x = 2.
    CPoint DataToPixel(double index, double value) override {
        return CPoint(static_cast<int>(index * 0.4), static_cast<int>(kHeight - value));
    }
    // Goes back to the first bar of a column, so a round trip can lose up to two bars: bar 7 maps
    // to x = 2, which returns 5.
    DataPoint PixelToData(int x, int y) override { return {static_cast<double>(static_cast<int>(x / 0.4)), double(kHeight - y)}; }
    // The span points into bars without copying, so it is valid only until that vector is resized;
    // the constructor is the one place that adds to it.
    std::span<const KLineRecord> GetLineBars(int* period) const override {
        *period = 6;
        return bars;
    }
    std::vector<KLineRecord> bars;
};

// Wrapping each edge separately keeps the corners on the surface but can put right before left or
// bottom before top. Tool 140 gets left 980, top 20, right 70 and bottom 50, so callers can't
// assume a normalized rectangle.
CRect LineRect(int i) {
    return CRect(i * 7 % kWidth, i * 13 % kHeight, (i * 7 + 40 + i % 90) % kWidth, (i * 13 + 30 + i % 70) % kHeight);
}

std::string LineFile() { return (GetAppPath(kPathSaveDrawInfo) + "600000.dawline").str(); }

void WriteLineFile() {
    BarFigure figure;
    for (int i = 0; i < kFileLines; ++i) {
        const int kind = i % 2 == 0 ? kSegmentKind : kRectKind;
        CDrawLineTool* line = figure.CreateLineTool(kind, LineRect(i));
        line->SetLineType(kind);
        figure.AddUserLine(line);
    }
    // FALSE saves the figure's lines and TRUE, used in the benchmark below, loads them. The figure
    // is gone on return; only the file carries the lines over.
    CKxMinuteFigure::UserLineFileIO(&figure, CString(LineFile()), FALSE);
}

void LoadAndDrawAgainstPlainDrawing(benchmark::State& state) {
    WriteLineFile();
    testsupport::MemorySurface surface(kWidth, kHeight);
    const CRect clip(0, 0, kWidth, kHeight);
    BarFigure figure;
    std::vector<CRect> rects;
    for (int i = 0; i < kFileLines; ++i) rects.push_back(LineRect(i));
    auto tools = [&] {
        // The figure is reused for every pass, so the lines of the previous load are removed
        // before the next one.
        figure.DeleteUserLines();
        CKxMinuteFigure::UserLineFileIO(&figure, CString(LineFile()), TRUE);
        figure.DrawUserLines(surface.Dc(), clip);
    };
    // The rectangles are computed beforehand, so this side pays for reading the bytes but not for
    // interpreting them. Even entries take one LineTo and odd ones four, which makes 25,000 LineTo
    // calls for 10,000 entries.
    auto plain = [&] {
        const std::optional<std::string> bytes = plat::ReadFileContents(LineFile());
        benchmark::DoNotOptimize(bytes);
        CDC* dc = surface.Dc();
        for (int i = 0; i < kFileLines; ++i) {
            const CRect& r = rects[static_cast<std::size_t>(i)];
            dc->MoveTo(r.left, r.top);
            if (i % 2 == 0) {
                dc->LineTo(r.right, r.bottom);
            } else {
                dc->LineTo(r.right, r.top);
                dc->LineTo(r.right, r.bottom);
                dc->LineTo(r.left, r.bottom);
                dc->LineTo(r.left, r.top);
            }
        }
    };
    testsupport::AlternatingRatio ratio;
    // The library's own time covers the whole Run call, so the ratio counter is the figure that
    // compares the two sides.
    for (auto _ : state) ratio.Run(tools, plain);
    state.counters["ratio"] = ratio.Median();
    // The lambda clears at its start, not its end, so the lines of the last load are still there
    // to count.
    state.counters["lines"] = static_cast<double>(figure.GetUserLines().size());
}
BENCHMARK(LoadAndDrawAgainstPlainDrawing)->Unit(benchmark::kMillisecond)->Iterations(15);

void HitTestOverTwoHundredTools(benchmark::State& state) {
    BarFigure figure;
    charttest::RecordingView view;
    for (int i = 0; i < kHitLines; ++i) {
        const int kind = i % 2 == 0 ? kSegmentKind : kRectKind;
        CDrawLineTool* line = figure.CreateLineTool(kind, LineRect(i));
        line->SetLineType(kind);
        figure.AddUserLine(line);
    }
    testsupport::MemorySurface surface(kWidth, kHeight);
    // One drawing before the loop keeps any work the tools do on their first draw out of the
    // measured time.
    figure.DrawUserLines(surface.Dc(), CRect(0, 0, kWidth, kHeight));
    for (auto _ : state) benchmark::DoNotOptimize(figure.FindLineAt(CPoint(997, 3), &view));
}
BENCHMARK(HitTestOverTwoHundredTools)->Unit(benchmark::kMicrosecond);

// The least-squares line through the closes and the largest distances of
// the highs above and the lows below it, written out plainly.
struct PlainBandFit {
    double slope = 0.0;
    double intercept = 0.0;
    // Both distances start at zero and only grow, so they are never negative, even when no high
    // lies above the line.
    double above = 0.0;
    double below = 0.0;
};

// Needs at least two bars: with one, the slope's denominator is zero. Closes 10, 14 and 12 give
// slope (3 * 38 - 3 * 36) / (3 * 5 - 9) = 1 and intercept 12 - 1 = 11. The line is then 11, 12,
// 13, and with highs and lows equal to the closes, above is 2 and below is 1.
PlainBandFit FitBandPlainly(const std::vector<KLineRecord>& bars) {
    const double n = static_cast<double>(bars.size());
    double sumK = 0, sumK2 = 0, sumW = 0, sumKW = 0;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const double w = bars[k].close;
        sumK += static_cast<double>(k);
        // Summed as double because the squares reach 5,205,208,750 over 2500 bars, more than 32
        // bits hold but still exact here.
        sumK2 += static_cast<double>(k) * static_cast<double>(k);
        sumW += w;
        sumKW += static_cast<double>(k) * w;
    }
    PlainBandFit fit;
    fit.slope = (n * sumKW - sumK * sumW) / (n * sumK2 - sumK * sumK);
    fit.intercept = sumW / n - sumK / n * fit.slope;
    // A second pass is needed because the distances are measured from the finished line.
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const double line = fit.intercept + static_cast<double>(k) * fit.slope;
        fit.above = std::max(fit.above, bars[k].high - line);
        fit.below = std::max(fit.below, line - bars[k].low);
    }
    return fit;
}

void RegressionBandFitAgainstPlainLoop(benchmark::State& state) {
    BarFigure figure;
    // The cast isn't checked at run time, so this kind must make CreateLineTool return a
    // CDrawLineRegBand.
    auto* band = static_cast<CDrawLineRegBand*>(figure.CreateLineTool(kRegressionBandKind, CRect()));
    figure.AddUserLine(band);
    auto tool = [&] {
        LineAnchors& anchors = band->GetAnchors();
        anchors.x1 = 0;
        // The anchors are bar indexes here, and the last bar is 2499, so the band spans the same
        // bars as the plain loop.
        anchors.x2 = kBars - 1;
        band->Recalculate();
        benchmark::DoNotOptimize(band->GetAbove());
    };
    auto plain = [&] { benchmark::DoNotOptimize(FitBandPlainly(figure.bars)); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(tool, plain);
    state.counters["ratio"] = ratio.Median();
}
BENCHMARK(RegressionBandFitAgainstPlainLoop)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void GoldenAndFibonacciDrawnAgainstTheirLines(benchmark::State& state) {
    BarFigure figure;
    charttest::RecordingView view;
    figure.SetView(&view);
    for (int i = 0; i < kLevelToolCount; ++i) {
        const int kind = i % 2 == 0 ? kGoldenKind : kFibonacciKind;
        CDrawLineTool* line = figure.CreateLineTool(kind, LineRect(i));
        line->SetLineType(kind);
        figure.AddUserLine(line);
    }
    testsupport::MemorySurface surface(kWidth, kHeight);
    const CRect clip(0, 0, kWidth, kHeight);
    // What the tools draw, recorded once: the same lines and texts.
    plat::RecordingDC recorded(kWidth, kHeight);
    // Recording happens before timing, so the plain side replays finished coordinates and texts
    // without working out any levels.
    figure.DrawUserLines(&recorded, clip);
    const std::vector<plat::DrawRecord> lines = recorded.RecordsOf(plat::DrawOp::Line);
    const std::vector<plat::DrawRecord> texts = recorded.RecordsOf(plat::DrawOp::Text);
    auto tools = [&] { figure.DrawUserLines(surface.Dc(), clip); };
    auto plain = [&] {
        CDC* dc = surface.Dc();
        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        for (const plat::DrawRecord& line : lines) {
            dc->MoveTo(line.points[0]);
            dc->LineTo(line.points[1]);
        }
        const int mode = dc->SetBkMode(TRANSPARENT);
        for (const plat::DrawRecord& text : texts) {
            // DrawText takes a pointer to a rectangle it may change, so each pass works on a copy
            // of the record.
            CRect area = text.rect;
            dc->DrawText(text.text.c_str(), -1, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        // Both sides draw on the same surface, so the background mode and pen are put back. The
        // pen must also be deselected before it is destroyed at the end of the lambda.
        dc->SetBkMode(mode);
        dc->SelectObject(old);
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(tools, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["labels"] = static_cast<double>(texts.size());
}
BENCHMARK(GoldenAndFibonacciDrawnAgainstTheirLines)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace linetoolbench
