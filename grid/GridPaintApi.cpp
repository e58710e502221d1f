/*
 * Gives the grid's drawing code its colours, line pens and cleaned texts. Colours and pens come
 * from the settings by item number, and a default ColorItem stands in for a missing one. The
 * column helpers take a null item as one without a definition. The draw functions leave their pen
 * or text colour set in the DC, so the caller restores what it needs.
 */
#include "grid/GridPaintApi.h"

#include <algorithm>
#include <string_view>

#include "foundation/CPublicData.h"
#include "grid/ColumnDef.h"
#include "platform/gdi/GdiConstants.h"

namespace gridpaint {

namespace {

constexpr const char* kSubOpen = "<sub>";
constexpr const char* kSubClose = "</sub>";
constexpr std::string_view kMarkedLineBreak = "\r\n";

COLORREF MarkedLineColor(char mark) {
    switch (mark) {
        case '+': return ItemColor(kRise);
        case '-': return ItemColor(kFall);
        case '?': return ItemColor(kCurrentVolume);
        default: return ItemColor(kFlat);
    }
}

}  // namespace

COLORREF ItemColor(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : ColorItem().GetColor();
}

CString StripSubMarks(const CString& text) {
    // Most texts have no mark: every cell written is measured through here.
    if (text.Find('<') < 0) return text;
    CString plain = text;
    plain.Replace(kSubOpen, "");
    plain.Replace(kSubClose, "");
    return plain;
}

bool HasSubMark(const CString& text) { return text.Find(kSubOpen) >= 0; }

int ColumnStyleOf(GridItem* columnItem) {
    const ColumnDef* def = columnItem ? columnItem->GetColumnDef() : nullptr;
    // kNotSet becomes 0 here, so callers can test style bits directly.
    return def && def->columnStyle != ColumnDef::kNotSet ? def->columnStyle : 0;
}

COLORREF SignColor(const CString& text) {
    // An empty text has no first character to read and counts as flat.
    const char first = text.IsEmpty() ? '\0' : text[0];
    return ItemColor(first == '+' ? kRise : first == '-' ? kFall : kFlat);
}

bool ColumnTextColor(GridItem* columnItem, COLORREF& colour) {
    const ColumnDef* def = columnItem ? columnItem->GetColumnDef() : nullptr;
    // On false colour stays as it was, so a caller can preset its default.
    if (!def || def->colorId == ColumnDef::kNotSet) return false;
    colour = ItemColor(def->colorId);
    return true;
}

namespace {

void MakeLinePen(CPen& pen, int id, bool dotted) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    const ColorItem line = item ? *item : ColorItem();
    // PS_SOLID is 0, so a negative style turns solid; a width below 1 becomes 1.
    pen.CreatePen(dotted ? PS_DOT : std::max(line.penStyle, PS_SOLID), std::max(line.penWidth, 1), line.GetColor());
}

}  // namespace

LinePens::LinePens() {
    MakeLinePen(horz, kHorzLine, false);
    MakeLinePen(horzDotted, kHorzLine, true);
    MakeLinePen(vert, kVertLine, false);
    MakeLinePen(vertDotted, kVertLine, true);
}

void DrawHorzLine(CDC* dc, CPen& pen, int left, int right, int y) {
    if (right < left) return;
    dc->SelectObject(&pen);
    dc->MoveTo(left, y);
    // LineTo leaves out its end point: 10 to 12 needs 13 to paint three pixels.
    dc->LineTo(right + 1, y);
}

void DrawVertLine(CDC* dc, CPen& pen, int x, int top, int bottom) {
    if (bottom < top) return;
    dc->SelectObject(&pen);
    dc->MoveTo(x, top);
    dc->LineTo(x, bottom + 1);
}

CString StripSign(const CString& text) {
    if (text.IsEmpty()) return text;
    const char first = text[0];
    // One sign goes at most: "+-5" becomes "-5".
    return first == '-' || first == '+' || first == ' ' ? text.Mid(1) : text;
}

int DrawMarkedLines(CDC* dc, std::string_view text, const CRect& box, UINT format) {
    // A line's height without shaping a text.
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight;
    int top = box.top;
    // The lines drawn where they lie in the text: a page of rows draws
    // hundreds of them.
    for (std::size_t start = 0; start <= text.size() && top + lineHeight <= box.bottom;) {
        const std::size_t end = std::min(text.find(kMarkedLineBreak, start), text.size());
        std::string_view line = text.substr(start, end - start);
        const char mark = line.empty() ? ' ' : line.front();
        // An empty line passes for a blank mark but has no character to remove.
        if (mark == '+' || mark == '-' || mark == ' ' || mark == '?') line.remove_prefix(line.empty() ? 0 : 1);
        dc->SetTextColor(MarkedLineColor(mark));
        CRect area(box.left, top, box.right, top + lineHeight);
        dc->DrawText(line.data(), static_cast<int>(line.size()), &area, format);
        top += lineHeight;
        start = end + kMarkedLineBreak.size();
    }
    return top;
}

}  // namespace gridpaint
