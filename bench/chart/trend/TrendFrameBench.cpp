// A frame of the intraday page with three overlaid shares after a day of
// pushes, painted as the view paints its figures into a memory DC: against
// the same primitives (recorded from such a frame) drawn with Cairo, the
// texts laid out by Pango once beforehand; and against the same painting
// on a DC that measures its texts and draws nothing, which leaves the
// page's own work. Each pair is timed in turns (AlternatingRatio).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/chart/trend/OverlaidTrendPage.h"
#include "bench/chart/trend/PaintRegionChildren.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/MeasuringDC.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"
#include "tests/support/MemorySurface.h"

// GLib's TRUE and FALSE macros would break the platform's headers.
#include <cairo.h>
#include <pango/pangocairo.h>

namespace trendframebench {
namespace {

using namespace overlaidpage;

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The recorded primitives of a frame drawn on a Cairo image surface: lines
// through the pixels' middles in their pens' widths, those of one pen in a
// row as one path, dotted grid lines as dashed strokes, fills, inverted
// markers, and texts at their cells.
class CairoFrame {
public:
    explicit CairoFrame(const std::vector<plat::DrawRecord>& records)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
          cr_(cairo_create(surface_)),
          context_(pango_cairo_create_context(cr_)) {
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        for (const plat::DrawRecord& record : records) Take(record);
    }
    ~CairoFrame() {
        for (Step& step : steps_) {
            if (step.layout != nullptr) g_object_unref(step.layout);
        }
        for (auto& [size, description] : fonts_) pango_font_description_free(description);
        g_object_unref(context_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoFrame(const CairoFrame&) = delete;
    CairoFrame& operator=(const CairoFrame&) = delete;

    void Draw() {
        for (const Step& step : steps_) {
            SetColor(cr_, step.color);
            switch (step.kind) {
                case Kind::kStroke: Stroke(step); break;
                case Kind::kDots: Dots(step); break;
                case Kind::kFill: Fill(step.rect); break;
                case Kind::kInvert:
                    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
                    Fill(step.rect);
                    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
                    break;
                case Kind::kText:
                    if (step.opaque) {
                        Fill(step.rect);
                        SetColor(cr_, step.textColor);
                    }
                    cairo_move_to(cr_, step.rect.left, step.rect.top);
                    pango_cairo_show_layout(cr_, step.layout);
                    break;
            }
        }
    }

    // Records of kinds the frame does not draw here (0 for this page).
    int Skipped() const { return skipped_; }

private:
    enum class Kind { kStroke, kDots, kFill, kInvert, kText };

    struct Step {
        Kind kind = Kind::kStroke;
        // Strokes: the points of each line of the pen drawn one after the
        // other (one path); dots: the first and the last.
        std::vector<std::vector<POINT>> lines;
        std::vector<POINT> points;
        RECT rect{};
        COLORREF color = 0;
        COLORREF textColor = 0;
        int width = 1;
        // Strokes: the pen's dots; dots: the pixels from one to the next.
        bool dotted = false;
        int dotStep = 0;
        bool opaque = false;
        PangoLayout* layout = nullptr;
    };

    void Take(const plat::DrawRecord& record) {
        Step step;
        step.rect = record.rect;
        switch (record.op) {
            case plat::DrawOp::SetPixel: TakePixel(record.points[0], record.color); return;
            case plat::DrawOp::Line:
            case plat::DrawOp::Polyline:
                step.color = record.pen.lopnColor;
                step.width = std::max<int>(record.pen.lopnWidth.x, 1);
                step.dotted = record.pen.lopnStyle == PS_DOT;
                if (!steps_.empty()) {
                    Step& last = steps_.back();
                    if (last.kind == Kind::kStroke && last.color == step.color && last.width == step.width &&
                        last.dotted == step.dotted) {
                        last.lines.push_back(record.points);
                        return;
                    }
                }
                step.lines = {record.points};
                break;
            case plat::DrawOp::FillRect:
            case plat::DrawOp::PatBlt:
                step.kind = Kind::kFill;
                step.color = record.brush.lbColor;
                break;
            case plat::DrawOp::SolidRect:
                step.kind = Kind::kFill;
                step.color = record.color;
                break;
            case plat::DrawOp::InvertRect:
                step.kind = Kind::kInvert;
                step.color = RGB(255, 255, 255);
                break;
            case plat::DrawOp::Text:
                step.kind = Kind::kText;
                step.layout = Shaped(record);
                step.opaque = record.rop == OPAQUE;
                step.color = step.opaque ? record.color2 : record.color;
                step.textColor = record.color;
                break;
            default: ++skipped_; return;
        }
        steps_.push_back(std::move(step));
    }

    // Pixels set along a row or a column at an even step (a dotted grid
    // line) join into one dashed stroke.
    void TakePixel(POINT at, COLORREF color) {
        if (!steps_.empty() && steps_.back().kind == Kind::kDots && steps_.back().color == color) {
            Step& dots = steps_.back();
            const POINT first = dots.points.front();
            const POINT last = dots.points.back();
            const int dx = at.x - last.x;
            const int dy = at.y - last.y;
            const bool row = dy == 0 && dx > 0 && (dots.dotStep == 0 || (first.y == at.y && dots.dotStep == dx));
            const bool column = dx == 0 && dy > 0 && (dots.dotStep == 0 || (first.x == at.x && dots.dotStep == dy));
            if (row || column) {
                dots.dotStep = dx + dy;
                dots.points = {first, at};
                return;
            }
        }
        Step step;
        step.kind = Kind::kDots;
        step.points = {at};
        step.color = color;
        steps_.push_back(std::move(step));
    }

    PangoLayout* Shaped(const plat::DrawRecord& record) {
        const int size = std::max(std::abs(static_cast<int>(record.font.lfHeight)), 1);
        PangoFontDescription*& description = fonts_[size];
        if (description == nullptr) {
            description = pango_font_description_from_string("AR PL UMing CN, Liberation Sans");
            pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
        }
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, description);
        const std::string text = plat::GbkToUtf8(record.text);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    void Fill(const RECT& rect) {
        cairo_rectangle(cr_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        cairo_fill(cr_);
    }

    void Stroke(const Step& step) {
        const double half = step.width % 2 != 0 ? 0.5 : 0.0;
        cairo_set_line_width(cr_, step.width);
        if (step.dotted) {
            static const double dot[] = {1.0, 1.0};
            cairo_set_dash(cr_, dot, 2, 0.0);
        }
        for (const std::vector<POINT>& line : step.lines) {
            cairo_move_to(cr_, line[0].x + half, line[0].y + half);
            for (std::size_t k = 1; k < line.size(); ++k) cairo_line_to(cr_, line[k].x + half, line[k].y + half);
        }
        cairo_stroke(cr_);
        if (step.dotted) cairo_set_dash(cr_, nullptr, 0, 0.0);
    }

    // From the first dot's pixel through the last one's, a pixel on and
    // the rest of the step off.
    void Dots(const Step& step) {
        const POINT first = step.points.front();
        const POINT last = step.points.back();
        const bool row = first.y == last.y;
        cairo_set_line_width(cr_, 1.0);
        const double pattern[] = {1.0, std::max(step.dotStep - 1.0, 0.0)};
        if (step.dotStep > 1) cairo_set_dash(cr_, pattern, 2, 0.0);
        cairo_move_to(cr_, first.x + (row ? 0.0 : 0.5), first.y + (row ? 0.5 : 0.0));
        cairo_line_to(cr_, last.x + (row ? 1.0 : 0.5), last.y + (row ? 0.5 : 1.0));
        cairo_stroke(cr_);
        if (step.dotStep > 1) cairo_set_dash(cr_, nullptr, 0, 0.0);
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* context_;
    std::map<int, PangoFontDescription*> fonts_;
    std::vector<Step> steps_;
    int skipped_ = 0;
};

void OverlaidFrame(benchmark::State& state) {
    CursorPage page;
    CCutStockTrend& region = page.Region();
    page.AddOverlays();
    page.StartDay();
    for (const std::string& push : DayOfPushes(page.Stocks())) page.Deliver(push);
    const RECT all{0, 0, kWidth, kHeight};
    plat::RecordingDC recording(kWidth, kHeight);
    trendbench::PaintRegionChildren(region, &recording, all);
    CairoFrame cairo(recording.Records());
    testsupport::MemorySurface surface(kWidth, kHeight);
    plat::MeasuringDC measuring(kWidth, kHeight);
    auto painted = [&] { trendbench::PaintRegionChildren(region, surface.Dc(), all); };
    auto measured = [&] { trendbench::PaintRegionChildren(region, &measuring, all); };
    auto anchored = [&] { cairo.Draw(); };
    testsupport::AlternatingRatio drawn;
    testsupport::AlternatingRatio own;
    for (auto _ : state) {
        drawn.Run(painted, anchored);
        own.Run(measured, painted);
    }
    if (cairo.Skipped() != 0) state.SkipWithError("the frame holds primitives the Cairo frame does not draw");
    const double frameOverCairo = drawn.Median();
    const double ownShare = own.Median();
    state.counters["painted_over_cairo"] = frameOverCairo;
    state.counters["painted_over_cairo_min"] = drawn.Min();
    state.counters["own_share"] = ownShare;
    // The painting less the page's own work, against Cairo.
    state.counters["drawing_over_cairo"] = frameOverCairo * (1.0 - ownShare);
    state.counters["primitives"] = static_cast<double>(recording.Records().size());
    state.counters["load"] = testsupport::MachineLoad();
}

BENCHMARK(OverlaidFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trendframebench
