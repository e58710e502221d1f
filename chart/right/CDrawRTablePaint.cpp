// The painting of a right-hand table: frame, titles, labels and cells.

#include <algorithm>

#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/right/CDrawRTable.h"
#include "chart/right/RTableColours.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "foundation/ValueText.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

// A COLORREF keeps blue in its high byte and red in its low one, so the hover fill is pure blue
// and the selection frame pure red.
constexpr COLORREF kHoverFill = 0xFF0000;
constexpr COLORREF kSelectionFrame = 0x0000FF;
constexpr DWORD kMarkDown = 0;
constexpr DWORD kMarkUp = 1;
constexpr DWORD kMarkBoxUp = 0x40001;

// A line of the frame, skipped when it lies outside the clip rectangle.
void DrawLine(CDC* dc, const CRect& clip, int style, int width, COLORREF colour, CPoint from, CPoint to) {
    if (style == RTableLineDef::kNoLine) return;
    // The ends may come in either order, and a rectangle excludes its right and bottom edge.
    // Without the + 1 a vertical line from (10, 0) to (10, 50) would have no width and never meet
    // the clip; with it the extent is 10 to 11 by 0 to 51.
    CRect extent(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1);
    extent.InflateRect(width, width);
    if (CRect meets; !meets.IntersectRect(extent, clip)) return;
    // The pen is declared before the selection and so is destroyed after it.
    CPen pen(style, width, colour);
    const ChartPenSelection selection(dc, &pen, nullptr);
    dc->MoveTo(from);
    dc->LineTo(to);
}

void DrawMark(CDC* dc, int x, int y, COLORREF colour, DWORD kind) {
    CPublicData::DrawMarkGlyph(dc, CRect(x, y, x + CDrawRTable::kMarkerWidth, y + CDrawRTable::kMarkerWidth), colour,
                               kind);
}

// The text in the colour when one is set.
void DrawColouredText(CDC* dc, const CString& text, CRect r, const COLORREF* colour, UINT format) {
    // Without a colour the text takes whatever the DC holds, which may be the colour of the text
    // drawn before it.
    if (colour != nullptr) dc->SetTextColor(*colour);
    dc->DrawText(text, &r, format);
}

}  // namespace

// The first character of a cell is its colour and direction mark. "+3.20" is drawn as "3.20" under
// any descriptor, "-3.20" as "-3.20" with kKeepPrefix and as "3.20" without. The test for an empty
// text protects the look at text[0].
CString CDrawRTable::DrawnText(const RTableLineDef& def, const CString& text) {
    if (text.IsEmpty()) return text;
    if (def.Has(RTableLineDef::kKeepPrefix) && text[0] != '+') return text;
    return text.Mid(1);
}

// Starts from the cell's rectangle and narrows it to the text by the descriptor's alignment; a
// cell that is not shown gives an empty rectangle. It also writes: an empty cell receives the
// placeholder, and the measured size is stored for the next call. DrawCell relies on the first,
// since it reads the cell's first character afterwards.
CRect CDrawRTable::GetTextRect(CDC* dc, int index) {
    CRect r;
    const CPoint pos = CellIndexToPos(index);
    if (pos.x < 0 || !GetCellRect(pos.x, pos.y, &r)) return r;
    CString& cell = m_cells[static_cast<std::size_t>(index)];
    CSize& size = m_textSizes[static_cast<std::size_t>(index)];
    if (cell.IsEmpty()) {
        cell = GetEmptyValueText();
        size = CSize(-1, -1);
    }
    const RTableLineDef& def = CellDef(index);
    // A left-aligned text is placed by the font's height alone, which any
    // text of the font measures.
    const bool placedByWidth = (def.format & (DT_RIGHT | DT_CENTER)) != 0;
    // The width 0 stored here is not a real width; it only marks the size as measured, since cx
    // below 0 means it is still to be done.
    if (size.cx < 0 && !placedByWidth) size = CSize(0, dc->GetTextExtent("0", 1).cy);
    if (size.cx < 0) size = dc->GetTextExtent(def.Has(RTableLineDef::kKeepPrefix) ? cell : cell.Mid(1));
    const int free = r.Width() - size.cx;
    // A text 42 wide in a cell 60 wide leaves 18 free, and the left edge moves right by that. With
    // a marker behind the text the whole rectangle then moves 10 to the left, making room for the
    // glyph DrawCell puts there.
    if ((def.format & DT_RIGHT) != 0) {
        r.left += free;
        if (def.Has(RTableLineDef::kMarkerAfter)) r.OffsetRect(-kMarkerWidth, 0);
    } else if ((def.format & DT_CENTER) != 0) {
        r.left += free / 2;
        r.right -= free / 2;
    }
    // A row 20 high with a text 15 high gives a spare of 2, so the rectangle runs from 2 to 18
    // and, after the shift by one, from 3 to 19. For a text taller than its row the spare is
    // negative and the rectangle grows beyond the row.
    const int spare = (r.Height() - size.cy) / 2;
    r.top += spare;
    r.bottom -= spare;
    r.OffsetRect(0, 1);
    return r;
}

void CDrawRTable::Draw(CDC* dc, const RECT& clip) {
    const ChartFontSelection font(dc, m_pFont != nullptr ? m_pFont->GetFont() : nullptr);
    // The hover fill lies under the text, so the text must not paint a background of its own. Mode
    // and text colour are put back at the end for the caller.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF textColour = dc->GetTextColor();
    const CRect area(clip);
    // The frame comes first because its background fill would cover the cells.
    DrawFrame(dc, &area);
    dc->SetTextColor(0);
    ForEachVisibleCell([&](int index, const CRect& cell) {
        // This cheap test on the cell keeps cells outside the clip from being measured at all. A
        // cell that only touches the clip's edge is passed over.
        if (cell.left < area.right && area.left < cell.right && cell.top < area.bottom && area.top < cell.bottom) {
            DrawCell(dc, index, area);
        }
        return true;
    });
    dc->SetTextColor(textColour);
    dc->SetBkMode(mode);
}

// The rectangle r shrinks with each border drawn, so the order left, right, top, bottom matters:
// the horizontal lines run between the vertical ones, and titles and labels get what remains
// inside.
void CDrawRTable::DrawFrame(CDC* dc, const CRect* clipRect) {
    const CRect clip = clipRect != nullptr ? *clipRect : m_rect;
    CRect r = m_rect;
    if (HasStyle(kStyleFillBackground)) dc->FillSolidRect(&r, *rtable::ColourOf(rtable::kBackgroundItem));
    if (HasStyle(kStyleBorders)) {
        const COLORREF side = rtable::ColourValue(m_pVBorderColour);
        const COLORREF edge = rtable::ColourValue(m_pHBorderColour);
        if (HasStyle(kStyleBorderLeft)) {
            DrawLine(dc, clip, m_nBorderPenStyle, m_nHMargin, side, {r.left, r.top}, {r.left, r.bottom});
            r.left += m_nHMargin;
        }
        if (HasStyle(kStyleBorderRight)) {
            // Right and bottom move inwards before their line is drawn, left and top after, which
            // keeps the lines at the inner side of the object's rectangle.
            r.right -= m_nHMargin;
            DrawLine(dc, clip, m_nBorderPenStyle, m_nHMargin, side, {r.right, r.top}, {r.right, r.bottom});
        }
        if (HasStyle(kStyleBorderTop)) {
            // LineTo leaves out its end point, hence the + 1 to reach r.right itself.
            DrawLine(dc, clip, m_nBorderPenStyle, m_nHMargin, edge, {r.left, r.top}, {r.right + 1, r.top});
            r.top += m_nVMargin;
        }
        if (HasStyle(kStyleBorderBottom)) {
            r.bottom -= m_nVMargin;
            DrawLine(dc, clip, m_nBorderPenStyle, m_nHMargin, edge, {r.left, r.bottom}, {r.right + 1, r.bottom});
        }
    }
    // The group count is a divisor and must not be 0. The remainder stays unused at the right: 301
    // pixels in 2 groups give 150 each.
    const int groupWidth = r.Width() / m_nGroups;
    for (int g = 0; g < m_nGroups; ++g) {
        const int left = r.left + g * groupWidth;
        // PATCOPY fills with the brush the DC holds. None is selected here, so the bars take the
        // caller's brush.
        if (HasStyle(kStyleGroupBars) && g > 0) dc->PatBlt(left - m_nHMargin, r.top, m_nHMargin, r.Height(), PATCOPY);
        DrawGroupTitles(dc, r, left + (HasStyle(kStyleRowLabels) ? m_nLabelWidth + m_nHMargin : 0), clip);
    }
    int top = r.top;
    if (HasStyle(kStyleTitleRow)) {
        if (HasStyle(kStyleSeparatorBars)) dc->PatBlt(r.left, r.top + m_nTitleHeight, r.Width(), m_nVMargin, PATCOPY);
        top += m_nTitleHeight + m_nVMargin;
    }
    for (int g = 0; g < m_nGroups; ++g) {
        const int left = r.left + g * groupWidth;
        if (HasStyle(kStyleRowLabels) && HasStyle(kStyleSeparatorBars)) {
            dc->PatBlt(r.left + m_nLabelWidth, top, m_nHMargin, r.bottom - top, PATCOPY);
        }
        DrawGroupLabels(dc, CRect(left, top, left + groupWidth, r.bottom), g, left, top, clip);
    }
}

// Titles and column lines share one walk, and left has to advance over clipped columns too, or the
// ones after them would shift. The column lines run the full height of the area, through the rows
// below the titles, and are drawn even when the title height is 0.
void CDrawRTable::DrawGroupTitles(CDC* dc, const CRect& area, int left, const CRect& clip) {
    for (std::size_t c = 0; c < m_columnDefs.size(); ++c) {
        const RTableLineDef& column = m_columnDefs[c];
        const CRect title(left, area.top, left + column.size, area.top + m_nTitleHeight);
        if (CRect meets; m_nTitleHeight > 0 && meets.IntersectRect(title, clip)) {
            DrawColouredText(dc, CString(column.label), title, column.labelColour,
                             column.format | DT_SINGLELINE | DT_VCENTER);
        }
        // The last column has no line after it.
        if (c + 1 < m_columnDefs.size()) {
            DrawLine(dc, clip, column.penStyle, column.penWidth, rtable::ColourValue(column.columnLineColour),
                     {title.right, area.top}, {title.right, area.bottom});
        }
        left += column.size;
    }
}

void CDrawRTable::DrawGroupLabels(CDC* dc, const CRect& area, int group, int left, int top, const CRect& clip) {
    // A changed cell repaints through here: the rows and lines a clip
    // cannot meet are passed over without being walked.
    constexpr int kLineRoom = 8;
    // The room of 8 is needed because row lines leave the group's rectangle: they lie 2 above the
    // next row's top and end 4 beyond the right edge.
    if (clip.right < left - kLineRoom || clip.left > area.right + kLineRoom || clip.bottom < top - kLineRoom ||
        clip.top > area.bottom + kLineRoom) {
        return;
    }
    const int first = m_nFirstRow + group * m_nRowsPerGroup;
    for (int k = 0; k < m_nRowsPerGroup && first + k < m_nRowCount; ++k) {
        // The tops only grow from here on, so no later row can meet the clip.
        if (top - kLineRoom > clip.bottom) return;
        // The height belongs to the place on screen, the label below to the data row now shown
        // there. With 5 rows per group and a first row of 3, the top line of group 1 takes its
        // height from descriptor 5 and its label from descriptor 8. ForEachVisibleCell takes
        // heights by place as well, which keeps labels and cells level.
        const int height = RowDef(group * m_nRowsPerGroup + k).size;
        if (top + height + kLineRoom < clip.top) {
            top += height;
            continue;
        }
        const RTableLineDef& row = RowDef(first + k);
        const CRect label(left + 2, top, left + m_nLabelWidth, top + height);
        if (CRect meets; HasStyle(kStyleRowLabels) && meets.IntersectRect(label, clip)) {
            DrawColouredText(dc, CString(row.label), label, row.labelColour, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        }
        top += height;
        if (k + 1 < m_nRowsPerGroup && first + k + 1 < m_nRowCount) {
            // The top has already moved to the next row: a row 20 high starting at 100 has its
            // line at 118.
            DrawLine(dc, clip, row.penStyle, row.penWidth, rtable::ColourValue(row.rowLineColour), {left, top - 2},
                     {area.right + 4, top - 2});
        }
    }
}

void CDrawRTable::DrawCell(CDC* dc, int index, const CRect& clip) {
    // This call has to come before the first character is read below, as it replaces an empty cell
    // by the placeholder.
    const CRect text = GetTextRect(dc, index);
    if (CRect meets; !meets.IntersectRect(text, clip)) return;
    const RTableLineDef& def = CellDef(index);
    if (!def.Has(RTableLineDef::kShown)) return;
    const CString& cell = m_cells[static_cast<std::size_t>(index)];
    const char prefix = cell[0];
    // A fixed colour of the descriptor overrules the one derived from the prefix, and with it the
    // marker before the text loses its direction: it then points up even for '-'.
    const COLORREF colour = def.cellColour != nullptr ? *def.cellColour : rtable::PrefixColour(prefix);
    if (def.Has(RTableLineDef::kMarkerBefore) && cell != GetEmptyValueText()) {
        const bool down = prefix == '-' && def.cellColour == nullptr;
        DrawMark(dc, text.left - kMarkerWidth, text.top + (text.Height() - kMarkerWidth) / 2, colour,
                 down ? kMarkDown : kMarkUp);
    }
    const CString drawn = DrawnText(def, cell);
    const CPoint pos = CellIndexToPos(index);
    // The fill must precede the text, which it would otherwise cover. It is measured from the
    // cell's right edge: at a right edge of 200 a text 40 wide is backed from 159 to 201.
    if (index == m_nHoverCell) {
        CRect whole;
        GetCellRect(pos.x, pos.y, &whole);
        const int width = dc->GetTextExtent(drawn).cx;
        dc->FillSolidRect(CRect(whole.right - width - 1, whole.top + 2, whole.right + 1, whole.bottom + 1), kHoverFill);
    }
    dc->SetTextColor(colour);
    // DrawText takes a rectangle it may change, so it gets a copy; the marker and the selection
    // frame still need the original.
    CRect place = text;
    dc->DrawText(drawn, &place, def.format | DT_SINGLELINE);
    // A blank prefix means no marker, '+' and '-' their arrows, and any other first character the
    // box. The colours are those of the rise, fall and unchanged items, even when the descriptor
    // fixes the text's colour.
    if (def.Has(RTableLineDef::kMarkerAfter) && prefix != ' ') {
        if (prefix == '+') {
            DrawMark(dc, text.right + 2, text.top + 2, *rtable::ColourOf(rtable::kRiseItem), kMarkUp);
        } else if (prefix == '-') {
            DrawMark(dc, text.right + 2, text.top + 2, *rtable::ColourOf(rtable::kFallItem), kMarkDown);
        } else {
            DrawMark(dc, text.right + 2, text.top + 2, *rtable::ColourOf(rtable::kUnchangedItem), kMarkBoxUp);
        }
    }
    // The selection is kept as a data row, so the frame moves with its row when the table scrolls.
    // The hollow brush keeps Rectangle from filling over the text just drawn, and the former brush
    // is selected again afterwards.
    if (HasStyle(kStyleSelectable) && pos.x == m_nSelColumn && pos.y == m_nSelRow) {
        CPen pen(PS_SOLID, 1, kSelectionFrame);
        const ChartPenSelection selection(dc, &pen, nullptr);
        CGdiObject* brush = dc->SelectStockObject(HOLLOW_BRUSH);
        CRect frame = text;
        frame.InflateRect(1, 1);
        dc->Rectangle(&frame);
        dc->SelectObject(brush);
    }
}
