/*
 * Times two pieces of chart drawing work with Google Benchmark: user-drawn lines and the cost
 * distribution. One geometry function feeds both line benchmarks, so the figure's own drawing and
 * the bare device calls cover identical segments. Nothing here compares the two times or enforces
 * a limit; the reader does that from the printed results. Setup stands before each timed loop, so
 * only the drawing or calculation is measured.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "chart/core/CostDistribution.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/LineToolRegistry.h"
#include "foundation/CPublicData.h"
#include "tests/support/MemorySurface.h"

namespace userlinebench {

constexpr int kLines = 200;
constexpr int kSegment = 30084;

// A segment drawn from its first point to its second.
class SegmentLine : public CDrawLineTool {
public:
    using CDrawLineTool::CDrawLineTool;
    void Draw(CDC* dc, const RECT&) override {
        dc->MoveTo(m_rect.left, m_rect.top);
        dc->LineTo(m_rect.right, m_rect.bottom);
    }
    PixelSegment GetSegment(int) const override { return {}; }
    void DrawShape(CDC*) override {}
};

// Corners are not ordered: i = 199 gives (597, 393) to (345, 229), so segments run in different
// directions. Right stays below 750 and bottom below 540, inside the 800 x 600 surface.
CRect SegmentRect(int i) { return CRect(i * 3 % 700, i * 7 % 500, 50 + i * 5 % 700, 40 + i * 11 % 500); }

// 200 user lines through the figure's drawing.
void UserLines(benchmark::State& state) {
    // The maker must be registered before CreateLineTool asks for this kind; the null registration
    // at the end takes it out again.
    RegisterLineToolMaker(kSegment, [](int, const RECT& rect, CKxMinuteFigure* owner) -> CDrawLineTool* {
        return new SegmentLine(rect, owner);
    });
    CKxMinuteFigure figure(CRect(0, 0, 800, 600), CRect());
    for (int i = 0; i < kLines; ++i) figure.AddUserLine(figure.CreateLineTool(kSegment, SegmentRect(i)));
    testsupport::MemorySurface surface(800, 600);
    for (auto _ : state) figure.DrawUserLines(surface.Dc(), CRect(0, 0, 800, 600));
    RegisterLineToolMaker(kSegment, nullptr);
}
BENCHMARK(UserLines);

// The same segments with plain calls: the figure's drawing should stay
// within 1.2 times this.
void PlainSegments(benchmark::State& state) {
    testsupport::MemorySurface surface(800, 600);
    CDC* dc = surface.Dc();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const CRect rect = SegmentRect(i);
            dc->MoveTo(rect.left, rect.top);
            dc->LineTo(rect.right, rect.bottom);
        }
    }
}
BENCHMARK(PlainSegments);

// The cost distribution of 1000 bars over 600 pixel rows: under 3 ms.
void CostDistribution(benchmark::State& state) {
    GetPublicData()->InitDefaultItems();
    // Clears the whole mode group before setting one, leaving the word's other flags as they were.
    GetPublicData()->ChartFlags()[0] = (GetPublicData()->ChartFlags()[0] & ~chartflag::kCostModes) | chartflag::kFlameMode;
    CKxMinuteFigure figure(CRect(0, 0, 800, 600), CRect());
    CAreaStatChart& painter = *figure.GetPainter();
    painter.SetFlags(0);
    painter.SetMargins(0, 0, 0, 0);
    painter.SetDrawRect(CRect(0, 0, 800, 600));
    painter.SetValueRange(9000.0, 12000.0, 1.0, 0.0, 1, 0, -1);
    std::vector<KLineRecord> bars(1000);
    std::uint32_t seed = 11;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Unsigned wraparound keeps the sequence repeatable. The first seed, 3548745448, gives low
        // 9448, high 9784, close 9473 and volume 145448. Highs reach at most 11948, within the
        // painter's 9000 to 12000 range.
        seed = seed * 1103515245u + 12345u;
        bars[i].time = static_cast<std::int32_t>(20200101 + i);
        bars[i].low = 9000 + static_cast<std::int32_t>(seed % 2500);
        bars[i].high = bars[i].low + 50 + static_cast<std::int32_t>((seed >> 8) % 400);
        bars[i].close = bars[i].low + 25;
        bars[i].volume = 100000 + seed % 50000;
    }
    CostDistState cost;
    cost.lookBackDays = 1000;
    // Index 999 is the last bar, so the look-back of 1000 spans them all.
    for (auto _ : state) benchmark::DoNotOptimize(painter.CalcCostDistribution(bars, &cost, 999, nullptr));
}
BENCHMARK(CostDistribution)->Unit(benchmark::kMillisecond);

}  // namespace userlinebench
