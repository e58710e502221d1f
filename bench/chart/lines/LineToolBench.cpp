// The line tools on a figure of 2500 daily bars, printed as "ratio"
// (AlternatingRatio, processor time):
// - a ".dawline" file of 10 000 segments and rectangles loaded and drawn,
//   against reading the same bytes and drawing the same lines with plain
//   MoveTo/LineTo calls (goal at most 1.2);
// - one hit test over 200 tools that all miss the point (goal under
//   0.2 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/paint/CAreaStatChart.h"
#include "chart/paint/CDrawLineTool.h"
#include "chart/paint/CKxMinuteFigure.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MemorySurface.h"

namespace linetoolbench {
namespace {

constexpr int kBars = 2500;
constexpr int kFileLines = 10000;
constexpr int kHitLines = 200;
constexpr int kSegmentKind = 30084;
constexpr int kRectKind = 30095;
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// Bars 0.4 pixels apart, values 0 to 600 over the height: the K-line
// figure's conversions without its region.
class BarFigure : public CKxMinuteFigure {
public:
    BarFigure() : CKxMinuteFigure(CRect(0, 0, kWidth, kHeight), CRect()) {
        m_minValue.value = 0.0;
        m_maxValue.value = kHeight;
        m_pPainter->SetFlags(0);
        m_pPainter->SetMargins(0, 0, 0, 0);
        m_pPainter->SetDrawRect(CRect(0, 0, kWidth, kHeight));
        SetFixedId(kMainFigureId, kDragBoth);
        for (int i = 0; i < kBars; ++i) {
            KLineRecord bar{};
            bar.time = 20000101 + i;
            bars.push_back(bar);
        }
    }
    CPoint DataToPixel(double index, double value) override {
        return CPoint(static_cast<int>(index * 0.4), static_cast<int>(kHeight - value));
    }
    DataPoint PixelToData(int x, int y) override { return {static_cast<double>(static_cast<int>(x / 0.4)), double(kHeight - y)}; }
    std::span<const KLineRecord> GetLineBars(int* period) const override {
        *period = 6;
        return bars;
    }
    std::vector<KLineRecord> bars;
};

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
        figure.DeleteUserLines();
        CKxMinuteFigure::UserLineFileIO(&figure, CString(LineFile()), TRUE);
        figure.DrawUserLines(surface.Dc(), clip);
    };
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
    for (auto _ : state) ratio.Run(tools, plain);
    state.counters["ratio"] = ratio.Median();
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
    figure.DrawUserLines(surface.Dc(), CRect(0, 0, kWidth, kHeight));
    for (auto _ : state) benchmark::DoNotOptimize(figure.FindLineAt(CPoint(997, 3), &view));
}
BENCHMARK(HitTestOverTwoHundredTools)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace linetoolbench
