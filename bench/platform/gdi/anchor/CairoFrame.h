#pragma once
// The primitives a painter drew (as a recording DC caught them) drawn
// again three ways on surfaces of the painter's size: through the
// platform's DC calls; by Cairo with Pango laying each text out anew; and
// by Cairo drawing texts that Pango laid out once per font and text (what
// a cache of shaped texts leaves to do). Fills, lines and texts are
// drawn; other primitives (blits, regions, images) are left out on every
// side and counted.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/platform/gdi/anchor/AnchorSurfaces.h"
#include "platform/gdi/DrawRecord.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace cairoanchor {

class CairoFrame {
public:
    CairoFrame(std::vector<plat::DrawRecord> records, int width, int height);
    ~CairoFrame();
    CairoFrame(const CairoFrame&) = delete;
    CairoFrame& operator=(const CairoFrame&) = delete;

    void DrawOurs();
    void DrawPango();
    void DrawShaped();
    // Rounds of ours against both anchors: counters x_pango and x_shaped
    // (ours / Cairo), their minima, the load, and how many primitives
    // were drawn and left out.
    void Time(benchmark::State& state);

private:
    struct Font {
        HFONT ours;
        PangoContext* context;
        PangoFontDescription* description;
        PangoLayout* layout;  // laid out anew for each text
    };
    struct Text {
        int font;
        std::string utf8;
        PangoLayout* shaped;
    };
    int FontOf(const LOGFONT& logical);
    HPEN PenOf(const plat::DrawRecord& record);
    PangoLayout* ShapedOf(int font, const std::string& utf8);
    // Texts laid out anew for each, or once.
    void DrawCairo(bool layOutAnew);
    void CairoLine(const plat::DrawRecord& record);
    void CairoText(const plat::DrawRecord& record, PangoLayout* layout);

    AnchorSurfaces surfaces_;
    std::vector<plat::DrawRecord> records_;
    std::vector<Text> texts_;  // per record; font -1 for none
    std::vector<LOGFONT> logicalFonts_;
    std::vector<Font> fonts_;
    using PenKey = std::tuple<UINT, LONG, COLORREF>;  // style, width, colour
    std::map<PenKey, HPEN> pens_;
    std::map<std::pair<int, std::string>, PangoLayout*> shaped_;
    std::size_t drawn_ = 0;
    std::size_t skipped_ = 0;
};

}  // namespace cairoanchor
