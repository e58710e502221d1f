/*
 * Draws and measures text for a device context. The calls look up the context, wrap it in a DcText
 * and shape the bytes into characters with device advances; sizes are turned back into logical
 * units before they reach the caller. ExtTextOut and DrawText both work out a baseline origin in
 * device pixels, then paint background, glyphs and decorations in that order, so that the
 * background does not cover the glyphs. With TA_UPDATECP, the current position kept in the
 * context's state carries over from one output call to the next.
 */
#include "platform/gdi/TextApi.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/DrawTextLayout.h"
#include "platform/gdi/detail/TextPainter.h"

namespace plat::detail {

// A negative count reads up to the terminator. Null gives an empty view whatever the count. The
// view borrows the caller's bytes, so they must outlive it.
std::string_view TextOf(LPCSTR text, int count) {
    if (text == nullptr) return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}

// Character starts along the baseline: the natural advances, or the
// logical advance of every byte.
std::vector<int> Starts(const detail::DcText& text, const detail::ShapedText& shaped, const INT* dx) {
    // The result holds one entry more than there are characters: the last one is where the text
    // ends, which ExtTextOut reads as the width.
    if (dx == nullptr) return shaped.Starts(0, shaped.chars.size());
    std::vector<int> starts{0};
    for (const auto& c : shaped.chars) {
        int logical = 0;
        // dx is indexed by byte, not by character: a double-byte character at offset 2 advances by
        // dx[2] + dx[3]. The array therefore needs as many entries as the text has bytes.
        for (std::size_t b = 0; b < c.bytes; ++b) logical += dx[c.offset + b];
        // The sign is multiplied in separately, which relies on ToDeviceWidth giving a magnitude.
        // A negative sum moves the next character back.
        starts.push_back(starts.back() + (logical < 0 ? -1 : 1) * text.ToDeviceWidth(logical));
    }
    return starts;
}

// Where the baseline starts for a text of `width` whose alignment
// point is `reference`.
POINT BaselineOrigin(const detail::DcText& text, POINT reference, int width, UINT align) {
    // The offsets are worked out as if the text ran level, along the baseline and down across it.
    // Turn then rotates them together, so one set of rules serves each escapement.
    const TEXTMETRIC& tm = text.Font().metrics;
    int along = 0, down = tm.tmAscent;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole mask is compared, and before
    // TA_RIGHT; otherwise centred text would be taken as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) {
        along = -(width / 2);
    } else if (align & TA_RIGHT) {
        along = -width;
    }
    // The same overlap holds here: TA_BASELINE (24) contains TA_BOTTOM (8). With neither set, the
    // reference is the top of the cell and the baseline lies one ascent below it.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        down = 0;
    } else if (align & TA_BOTTOM) {
        down = -tm.tmDescent;
    }
    POINT offset = text.Font().Turn(along, down);
    return {reference.x + offset.x, reference.y + offset.y};
}

// TA_UPDATECP moves the current position past the text, in the
// direction it was written.
void MovePosition(const detail::DcText& text, POINT reference, int width, UINT align) {
    // Right-aligned text ends at the reference, so the position moves back to the text's start;
    // centred text leaves it where it was.
    int along = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -width : width;
    POINT offset = text.Font().Turn(along, 0);
    auto& state = text.Dc().State();
    // The position is stored in logical units, because ExtTextOut maps it to device units again
    // when it reads it.
    state.currentPos = state.mapping.ToLogical(POINT{reference.x + offset.x, reference.y + offset.y});
}

int LogicalLength(const detail::CoordinateMapping& mapping, int device, bool vertical) {
    return vertical ? mapping.ToLogicalHeight(device) : mapping.ToLogicalWidth(device);
}

void ToLogical(const detail::CoordinateMapping& mapping, TEXTMETRIC& tm) {
    // Heights take the vertical scale and widths the horizontal one, since a mapping may scale the
    // two differently. Fields not listed, such as the weight, are not lengths and stay as they
    // are.
    for (LONG* height :
         {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
        *height = LogicalLength(mapping, *height, true);
    for (LONG* width : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *width = LogicalLength(mapping, *width, false);
}

// The first row of a DrawText block.
int BlockTop(const RECT& device, int lineHeight, UINT format) {
    // The vertical flags count only for a single line. In a rectangle from 10 to 50 with a line
    // height of 16, DT_VCENTER gives 10 + (40 - 16) / 2 = 22 and DT_BOTTOM gives 34.
    if ((format & DT_SINGLELINE) == 0) return device.top;
    if (format & DT_VCENTER) return device.top + (device.bottom - device.top - lineHeight) / 2;
    if (format & DT_BOTTOM) return device.bottom - lineHeight;
    return device.top;
}

int LineLeft(const RECT& device, int width, UINT format) {
    // A line wider than the rectangle starts to the left of it: width 140 in a rectangle from 0 to
    // 100 gives -20.
    if (format & DT_CENTER) return device.left + (device.right - device.left - width) / 2;
    if (format & DT_RIGHT) return device.right - width;
    return device.left;
}

void DrawLine(const detail::DcText& text, detail::TextPainter& painter, const detail::DrawTextLayout& layout,
              const detail::DrawTextLayout::Line& line, POINT reference) {
    // The reference is the line's top left corner; the painter wants the baseline, one turned
    // ascent further down.
    POINT down = text.Font().Turn(0, text.Font().metrics.tmAscent);
    POINT origin{reference.x + down.x, reference.y + down.y};
    painter.Background(origin, line.width);
    painter.Glyphs(layout.Shaped(), line.first, line.last, line.starts, origin);
    if (line.ellipsis) {
        // The dots begin where the line's kept characters end, turned with the baseline.
        POINT at = text.Font().Turn(line.starts.back(), 0);
        const detail::ShapedText& dots = layout.Ellipsis();
        painter.Glyphs(dots, 0, dots.chars.size(), dots.Starts(0, dots.chars.size()),
                       {origin.x + at.x, origin.y + at.y});
    }
    painter.Decorations(origin, line.width);
    for (std::size_t mnemonic : layout.Mnemonics()) {
        // Mnemonics are character indices in the whole text, while line.starts counts from
        // line.first. On a line holding characters 10 to 19, mnemonic 12 is underlined from
        // starts[2] to starts[3].
        if (mnemonic >= line.first && mnemonic < line.last)
            painter.Underline(origin, line.starts[mnemonic - line.first],
                              line.starts[mnemonic - line.first + 1]);
    }
    if (text.Dc().IsRecording()) painter.Record(layout.Shown(line), origin, line.width, reference);
}

}  // namespace plat::detail

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Refused here because the cast below would turn -1 into a huge unsigned count.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || (text == nullptr && count != 0)) return FALSE;
    // Filled before the text is painted, so the glyphs land on top of it.
    if ((options & ETO_OPAQUE) && rect != nullptr) plat::FillSolidRect(hdc, rect, dc->State().bkColor);
    plat::detail::DcText t(*dc);
    auto shaped = t.Shape(TextOf(text, static_cast<int>(count)));
    std::vector<int> starts = Starts(t, *shaped, dx);
    UINT align = dc->State().textAlign;
    // With TA_UPDATECP, x and y are ignored.
    POINT logical = (align & TA_UPDATECP) ? dc->State().currentPos : POINT{x, y};
    POINT reference = dc->State().mapping.ToDevice(logical);
    POINT origin = BaselineOrigin(t, reference, starts.back(), align);
    RECT bounds{};
    if (rect != nullptr) bounds = dc->ToDeviceOrdered(*rect);
    {
        // Clipping needs both the flag and a rectangle. bounds is declared outside this block so
        // that it outlives the painter, which is gone before the position moves.
        plat::detail::TextPainter painter(t, (options & ETO_CLIPPED) && rect != nullptr ? &bounds : nullptr);
        painter.Background(origin, starts.back());
        painter.Glyphs(*shaped, 0, shaped->chars.size(), starts, origin);
        painter.Decorations(origin, starts.back());
        painter.Record(TextOf(text, static_cast<int>(count)), origin, starts.back(), reference);
    }
    if (align & TA_UPDATECP) MovePosition(t, reference, starts.back(), align);
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count != 0)) return FALSE;
    plat::detail::DcText t(*dc);
    // The total is converted once, so rounding does not add up character by character.
    size->cx = t.ToLogicalWidth(t.Shape(TextOf(text, count))->Width());
    size->cy = t.ToLogicalHeight(t.Font().metrics.tmHeight);
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT extents, LPSIZE size) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count != 0)) return FALSE;
    plat::detail::DcText t(*dc);
    const auto shaped = t.Shape(TextOf(text, count));
    int extent = 0, fitting = 0;
    for (const auto& c : shaped->chars) {
        // The running sum stays in device units and is converted afresh for each character. At one
        // to one, a single byte of 8 followed by a double-byte character of 16 gives extents 8,
        // 24, 24, and a maxExtent of 20 gives a fit of 1.
        extent += c.advance;
        const int logical = t.ToLogicalWidth(extent);
        // The loop goes on past the limit, because extents and size cover the whole text and not
        // just the part that fits.
        if (logical <= maxExtent) fitting = static_cast<int>(c.offset + c.bytes);
        for (std::size_t b = 0; extents != nullptr && b < c.bytes; ++b) extents[c.offset + b] = logical;
    }
    if (fit != nullptr) *fit = fitting;
    size->cx = t.ToLogicalWidth(shaped->Width());
    size->cy = t.ToLogicalHeight(t.Font().metrics.tmHeight);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32(hdc, text, count, size);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr || metrics == nullptr) return FALSE;
    *metrics = plat::detail::DcText(*dc).Font().metrics;
    // Converts the caller's copy; the font's own metrics stay in device units for the drawing
    // code.
    plat::detail::ToLogical(dc->State().mapping, *metrics);
    return TRUE;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, INT* widths) {
    auto* dc = plat::detail::FindDc(hdc);
    // A code has at most two bytes. The bound also lets the loop end, as code <= last would hold
    // forever for the largest UINT. widths needs last - first + 1 entries.
    if (dc == nullptr || widths == nullptr || last < first || last > 0xFFFF) return FALSE;
    plat::detail::DcText t(*dc);
    for (UINT code = first; code <= last; ++code) {
        std::string bytes;
        // 0xB0A1 becomes the bytes B0 A1, lead byte first, while 0x41 stays one byte.
        if (code > 0xFF) bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code & 0xFF);
        *widths++ = t.ToLogicalWidth(t.Shape(bytes)->Width());
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, INT* widths) {
    return GetCharWidth32(hdc, first, last, widths);
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0)) return 0;
    plat::detail::DcText t(*dc);
    RECT device = dc->ToDeviceOrdered(*rect);
    plat::detail::DrawTextLayout layout(t, TextOf(text, count), format, device.right - device.left);
    int lineHeight = t.Font().metrics.tmHeight;
    int height = lineHeight * static_cast<int>(layout.Lines().size());
    // Returns before a painter exists. The left and top edges stay put, and the vertical placement
    // flags have no effect on the result.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + t.ToLogicalWidth(layout.Width());
        rect->bottom = rect->top + t.ToLogicalHeight(height);
        return t.ToLogicalHeight(height);
    }
    int top = BlockTop(device, lineHeight, format), y = top;
    plat::detail::TextPainter painter(t, (format & DT_NOCLIP) ? nullptr : &device);
    for (const auto& line : layout.Lines()) {
        // Lines are aligned one by one, as their widths differ.
        DrawLine(t, painter, layout, line, {LineLeft(device, line.width, format), y});
        y += lineHeight;
    }
    // For a rectangle from 10 to 50 and a centred line of 16 starting at 22, the result is 22 + 16
    // - 10 = 28 before conversion.
    bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return t.ToLogicalHeight(placed ? top + lineHeight - device.top : height);
}
