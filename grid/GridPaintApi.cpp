#include "grid/GridPaintApi.h"

#include <algorithm>

#include "foundation/CPublicData.h"
#include "grid/ColumnDef.h"
#include "platform/gdi/GdiConstants.h"

namespace gridpaint {

namespace {

constexpr const char* kSubOpen = "<sub>";
constexpr const char* kSubClose = "</sub>";

}  // namespace

COLORREF ItemColor(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : ColorItem().GetColor();
}

CString StripSubMarks(const CString& text) {
    CString plain = text;
    plain.Replace(kSubOpen, "");
    plain.Replace(kSubClose, "");
    return plain;
}

bool HasSubMark(const CString& text) { return text.Find(kSubOpen) >= 0; }

int ColumnStyleOf(GridItem* columnItem) {
    const ColumnDef* def = columnItem ? columnItem->GetColumnDef() : nullptr;
    return def && def->columnStyle != ColumnDef::kNotSet ? def->columnStyle : 0;
}

COLORREF SignColor(const CString& text) {
    const char first = text.IsEmpty() ? '\0' : text[0];
    return ItemColor(first == '+' ? kRise : first == '-' ? kFall : kFlat);
}

bool ColumnTextColor(GridItem* columnItem, COLORREF& colour) {
    const ColumnDef* def = columnItem ? columnItem->GetColumnDef() : nullptr;
    if (!def || def->colorId == ColumnDef::kNotSet) return false;
    colour = ItemColor(def->colorId);
    return true;
}

namespace {

void MakeLinePen(CPen& pen, int id, bool dotted) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    const ColorItem line = item ? *item : ColorItem();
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
    return first == '-' || first == '+' || first == ' ' ? text.Mid(1) : text;
}

}  // namespace gridpaint
