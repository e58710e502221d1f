/*
 * Replays a list of recorded primitives through the platform's calls or through Cairo, so that the
 * two can be timed on the same work. The constructor converts and shapes the recorded texts up
 * front and keeps the results in texts_, index for index beside records_. The draw methods then
 * walk both lists and sort each record with the same tests in the same order, fill, line, text,
 * and pass over the rest. Fonts, pens and shaped layouts are cached and live until the destructor.
 */
#include "bench/platform/gdi/anchor/CairoFrame.h"

#include <cstring>
#include <tuple>
#include <vector>

#include "bench/platform/gdi/anchor/AnchorRounds.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/FontEngine.h"

// After the platform's headers: GLib's TRUE and FALSE macros.
#include <cairo.h>
#include <pango/pangocairo.h>

namespace cairoanchor {

namespace {

// A patterned or hollow brush does not count as a fill, since FillColor can give only one plain
// colour.
bool IsFill(const plat::DrawRecord& record) {
    return record.op == plat::DrawOp::SolidRect ||
           (record.op == plat::DrawOp::FillRect && record.brush.lbStyle == BS_SOLID);
}

COLORREF FillColor(const plat::DrawRecord& record) {
    return record.op == plat::DrawOp::SolidRect ? record.color : record.brush.lbColor;
}

// Runs of dash and gap pixels of a pen's style, as the platform draws
// them; none for solid pens.
std::vector<double> DashesOf(UINT style) {
    switch (style) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {1, 1};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

// A single point makes no line, and a null pen draws nothing; such records end up among the
// skipped.
bool IsLine(const plat::DrawRecord& record) {
    return (record.op == plat::DrawOp::Line || record.op == plat::DrawOp::Polyline) && record.points.size() >= 2 &&
           record.pen.lopnStyle != static_cast<UINT>(PS_NULL);
}

}  // namespace

CairoFrame::CairoFrame(std::vector<plat::DrawRecord> records, int width, int height)
    : surfaces_(width, height), records_(std::move(records)) {
    SetBkMode(surfaces_.dc, TRANSPARENT);
    for (const auto& record : records_) {
        // Each record gets an entry, even one without text, so that one index serves both lists.
        // Font -1 marks the entries to pass over.
        Text text{-1, {}, nullptr};
        if (record.op == plat::DrawOp::Text) {
            text.font = FontOf(record.font);
            text.utf8 = plat::GbkToUtf8(record.text);
            text.shaped = ShapedOf(text.font, text.utf8);
        }
        const bool drawn = IsFill(record) || IsLine(record) || text.font >= 0;
        ++(drawn ? drawn_ : skipped_);
        texts_.push_back(std::move(text));
    }
}

CairoFrame::~CairoFrame() {
    // The map and fonts_ hold bare pointers, so each reference is dropped here by hand; surfaces_
    // is destroyed only after this body.
    for (auto& [key, layout] : shaped_) g_object_unref(layout);
    for (Font& font : fonts_) {
        DeleteObject(font.ours);
        g_object_unref(font.layout);
        pango_font_description_free(font.description);
        g_object_unref(font.context);
    }
    for (auto& [key, pen] : pens_) DeleteObject(pen);
}

int CairoFrame::FontOf(const LOGFONT& logical) {
    // The index found here also serves fonts_, since both vectors grow together. Comparing raw
    // bytes may miss two equal fonts whose unused bytes differ, which costs only a second entry.
    for (std::size_t i = 0; i < logicalFonts_.size(); ++i) {
        if (std::memcmp(&logicalFonts_[i], &logical, sizeof logical) == 0) return static_cast<int>(i);
    }
    // The size the platform realises the font at.
    const int em = plat::detail::FontEngine::Instance().Realise(logical, logical.lfHeight, logical.lfWidth)->em;
    Font font{CreateFontIndirect(&logical), NewTextContext(surfaces_.cr, em),
              pango_font_description_from_string(kSongFamilies), nullptr};
    // An absolute size is in device units, free of any dots-per-inch scaling: an em of 12 becomes
    // 12 * 1024 = 12288 Pango units.
    pango_font_description_set_absolute_size(font.description, em * PANGO_SCALE);
    if (logical.lfWeight >= FW_SEMIBOLD) pango_font_description_set_weight(font.description, PANGO_WEIGHT_BOLD);
    font.layout = pango_layout_new(font.context);
    pango_layout_set_font_description(font.layout, font.description);
    logicalFonts_.push_back(logical);
    // The copy shares the raw handles with the local, which has no destructor, so they are still
    // released once.
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
}

HPEN CairoFrame::PenOf(const plat::DrawRecord& record) {
    const PenKey key{record.pen.lopnStyle, record.pen.lopnWidth.x, record.pen.lopnColor};
    auto it = pens_.find(key);
    // Pens are made on first use, so only the first DrawOurs pays for creating them.
    if (it == pens_.end()) {
        it = pens_.emplace(key, CreatePen(static_cast<int>(std::get<0>(key)), std::get<1>(key), std::get<2>(key))).first;
    }
    return it->second;
}

PangoLayout* CairoFrame::ShapedOf(int font, const std::string& utf8) {
    // The null placeholder is inserted only when the font and text are new, and is filled at once
    // below; one lookup serves both cases.
    auto [it, added] = shaped_.try_emplace({font, utf8}, nullptr);
    if (added) {
        it->second = pango_layout_new(fonts_[static_cast<std::size_t>(font)].context);
        pango_layout_set_font_description(it->second, fonts_[static_cast<std::size_t>(font)].description);
        // Pango lays text out when it is first needed, so the first DrawShaped does that work and
        // later ones reuse it.
        pango_layout_set_text(it->second, utf8.data(), static_cast<int>(utf8.size()));
    }
    return it->second;
}

void CairoFrame::DrawOurs() {
    const HDC dc = surfaces_.dc;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const plat::DrawRecord& record = records_[i];
        if (IsFill(record)) {
            plat::FillSolidRect(dc, &record.rect, FillColor(record));
        } else if (IsLine(record)) {
            SelectObject(dc, PenOf(record));
            Polyline(dc, record.points.data(), static_cast<int>(record.points.size()));
        } else if (texts_[i].font >= 0) {
            SelectObject(dc, fonts_[static_cast<std::size_t>(texts_[i].font)].ours);
            SetTextColor(dc, record.color);
            SetBkColor(dc, record.color2);
            // In a text record, rop carries the background mode; CairoText reads it the same way.
            SetBkMode(dc, static_cast<int>(record.rop));
            ExtTextOut(dc, record.rect.left, record.rect.top, 0, nullptr, record.text.data(),
                       static_cast<UINT>(record.text.size()), nullptr);
        }
    }
}

void CairoFrame::CairoLine(const plat::DrawRecord& record) {
    cairo_t* cr = surfaces_.cr;
    const LONG width = record.pen.lopnWidth.x < 1 ? 1 : record.pen.lopnWidth.x;
    // Through pixels' middles, as our pen draws.
    const double half = width % 2 ? 0.5 : 0;
    SetColor(cr, record.pen.lopnColor);
    cairo_set_line_width(cr, static_cast<double>(width));
    const std::vector<double> dashes = DashesOf(record.pen.lopnStyle);
    // The dash pattern stays in the Cairo context, so it is set for each line; a count of 0 turns
    // dashing off for solid pens.
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_move_to(cr, record.points[0].x + half, record.points[0].y + half);
    for (std::size_t p = 1; p < record.points.size(); ++p)
        cairo_line_to(cr, record.points[p].x + half, record.points[p].y + half);
    cairo_stroke(cr);
}

void CairoFrame::CairoText(const plat::DrawRecord& record, PangoLayout* layout) {
    cairo_t* cr = surfaces_.cr;
    const RECT& cells = record.rect;
    // Cairo text has no background of its own, so opaque mode fills the recorded rectangle first.
    if (record.rop == OPAQUE) {
        SetColor(cr, record.color2);
        cairo_rectangle(cr, cells.left, cells.top, cells.right - cells.left, cells.bottom - cells.top);
        cairo_fill(cr);
    }
    SetColor(cr, record.color);
    // Pango places the layout's top left corner at the current point, matching the left and top
    // given to ExtTextOut.
    cairo_move_to(cr, cells.left, cells.top);
    pango_cairo_show_layout(cr, layout);
}

void CairoFrame::DrawPango() { DrawCairo(true); }

void CairoFrame::DrawShaped() { DrawCairo(false); }

// Both anchors share this walk and differ only in where a text's layout comes from, so the gap
// between them is the cost of laying out.
void CairoFrame::DrawCairo(bool layOutAnew) {
    cairo_t* cr = surfaces_.cr;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const plat::DrawRecord& record = records_[i];
        const Text& text = texts_[i];
        if (IsFill(record)) {
            SetColor(cr, FillColor(record));
            cairo_rectangle(cr, record.rect.left, record.rect.top, record.rect.right - record.rect.left,
                            record.rect.bottom - record.rect.top);
            cairo_fill(cr);
        } else if (IsLine(record)) {
            CairoLine(record);
        } else if (text.font >= 0 && layOutAnew) {
            PangoLayout* layout = fonts_[static_cast<std::size_t>(text.font)].layout;
            // Setting the text discards the layout's earlier lines, so one layout per font is
            // enough and each text is shaped again.
            pango_layout_set_text(layout, text.utf8.data(), static_cast<int>(text.utf8.size()));
            CairoText(record, layout);
        } else if (text.font >= 0) {
            CairoText(record, text.shaped);
        }
    }
}

void CairoFrame::Time(benchmark::State& state) {
    Interleave(state, [this] { DrawOurs(); },
               {{"pango", [this] { DrawPango(); }}, {"shaped", [this] { DrawShaped(); }}});
    // These count the records of one frame, as sorted by the constructor, and do not grow with the
    // rounds.
    state.counters["drawn"] = static_cast<double>(drawn_);
    state.counters["left_out"] = static_cast<double>(skipped_);
}

}  // namespace cairoanchor
