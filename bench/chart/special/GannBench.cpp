/*
 * Times two chart tools drawing themselves against a bare replay of the same output, and times one
 * tool's hit test on its own. A tool is first drawn once on a recording DC; the rectangles, lines
 * and texts caught there become the baseline. RatioOverPlain then alternates the live tool and the
 * replay on one memory surface and reports the median and lowest ratio. The public data's default
 * items are set up before a tool is constructed, and the recording is made before the timed loop
 * starts.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "chart/special/CDrawGannHexagon.h"
#include "chart/special/CDrawGannSquare.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/TextConstants.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MemorySurface.h"

namespace {

const CRect kGannSurface(0, 0, 1280, 1024);

// The rectangles, lines and texts one drawing of a tool made, drawn again
// by plain calls: the tool's drawing should stay within 1.3 times this.
class PlainReplay {
public:
    // Builds one font per distinct text height before timing starts, so the replay pays for
    // selecting fonts but not for creating them. Height is the whole key: the first record of a
    // given height supplies the font for later ones.
    explicit PlainReplay(const std::vector<plat::DrawRecord>& records) : records_(records) {
        for (const plat::DrawRecord& record : records_) {
            if (record.op == plat::DrawOp::Text && !fonts_.contains(record.font.lfHeight)) {
                auto font = std::make_unique<CFont>();
                font->CreateFontIndirect(&record.font);
                fonts_.emplace(record.font.lfHeight, std::move(font));
            }
        }
    }

    // Replays the records in their original order, and puts the DC's first font and pen back at
    // the end because the tool draws on the same DC in between.
    void Draw(CDC* dc) {
        dc->SetBkMode(TRANSPARENT);
        CFont* oldFont = nullptr;
        LONG fontHeight = 0;
        CPen* oldPen = nullptr;
        std::unique_ptr<CPen> pen;
        COLORREF penColour = 0;
        LONG penWidth = 0;
        for (const plat::DrawRecord& record : records_) {
            switch (record.op) {
            case plat::DrawOp::SolidRect: dc->FillSolidRect(&record.rect, record.color); break;
            case plat::DrawOp::Line:
                // A pen for each run of lines of one colour and width.
                if (pen == nullptr || penColour != record.pen.lopnColor || penWidth != record.pen.lopnWidth.x) {
                    // The new pen is selected before the move destroys the old one, so the DC
                    // never holds a deleted pen. Two red lines followed by a blue one of the same
                    // width make two pens, not three.
                    auto next = std::make_unique<CPen>(PS_SOLID, record.pen.lopnWidth.x, record.pen.lopnColor);
                    CPen* previous = dc->SelectObject(next.get());
                    if (oldPen == nullptr) oldPen = previous;
                    pen = std::move(next);
                    penColour = record.pen.lopnColor;
                    penWidth = record.pen.lopnWidth.x;
                }
                dc->MoveTo(record.points[0]);
                dc->LineTo(record.points[1]);
                break;
            case plat::DrawOp::Text: {
                // Selected once for a run of texts in the same font, as the tools do.
                if (oldFont == nullptr || fontHeight != record.font.lfHeight) {
                    CFont* previous = dc->SelectObject(fonts_.at(record.font.lfHeight).get());
                    if (oldFont == nullptr) oldFont = previous;
                    fontHeight = record.font.lfHeight;
                }
                dc->SetTextColor(record.color);
                // DrawText takes a writable rectangle, so it gets a copy and the record stays as
                // it was for the next replay.
                CRect rect = record.rect;
                dc->DrawText(record.text.c_str(), static_cast<int>(record.text.size()), &rect,
                             DT_SINGLELINE | DT_NOCLIP);
                break;
            }
            default: break;
            }
        }
        if (oldFont != nullptr) dc->SelectObject(oldFont);
        if (oldPen != nullptr) dc->SelectObject(oldPen);
    }

private:
    std::vector<plat::DrawRecord> records_;
    std::map<LONG, std::unique_ptr<CFont>> fonts_;
};

std::vector<plat::DrawRecord> RecordOnce(CDrawGannBase& tool) {
    plat::RecordingDC dc(kGannSurface.Width(), kGannSurface.Height());
    tool.Draw(&dc, kGannSurface);
    return dc.Records();
}

void RatioOverPlain(benchmark::State& state, CDrawGannBase& tool) {
    GetPublicData()->InitDefaultItems();
    PlainReplay plain(RecordOnce(tool));
    testsupport::MemorySurface surface(kGannSurface.Width(), kGannSurface.Height());
    CDC* dc = surface.Dc();
    auto drawn = [&] { tool.Draw(dc, kGannSurface); };
    auto replayed = [&] { plain.Draw(dc); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(drawn, replayed);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
}

void SquareOverPlainDrawing(benchmark::State& state) {
    GetPublicData()->InitDefaultItems();
    CDrawGannSquare square;
    square.SetCellCount(25);
    square.SetStartPrice(10.0f);
    RatioOverPlain(state, square);
}
BENCHMARK(SquareOverPlainDrawing)->Unit(benchmark::kMillisecond);

void HexagonOverPlainDrawing(benchmark::State& state) {
    GetPublicData()->InitDefaultItems();
    CDrawGannHexagon hexagon;
    hexagon.SetStartPrice(12.34f);
    hexagon.SetCoefficient(10.0f);
    RatioOverPlain(state, hexagon);
}
BENCHMARK(HexagonOverPlainDrawing)->Unit(benchmark::kMillisecond);

// One hit test on the 25 x 25 square: under 0.1 ms.
void SquareHitTest(benchmark::State& state) {
    GetPublicData()->InitDefaultItems();
    CDrawGannSquare square;
    square.SetCellCount(25);
    square.SetLayout(kGannSurface);
    square.Recalc();
    int x = 0;
    for (auto _ : state) {
        // 37 shares no factor with the width of 1280, so x visits each column once before
        // repeating; after 1258 comes 1295 % 1280 = 15.
        x = (x + 37) % kGannSurface.Width();
        benchmark::DoNotOptimize(square.HitTestCell(CPoint(x, 500)));
    }
}
BENCHMARK(SquareHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
