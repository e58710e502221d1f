/*
 * Fills a combo box with line widths, colours or pen styles and draws each entry as a picture,
 * followed by its name if it has one. Each row's item data is a heap copy of a LineComboItem that
 * AddItem makes and DeleteItem frees. The selection methods and DrawItem read that copy, and
 * m_nMode decides how its value is drawn, so the mode has to fit the kind of items added.
 */
#include "widgets/CLineColorCombo.h"

#include <algorithm>

#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "widgets/WindowFont.h"

namespace {

struct NamedLineColour {
    COLORREF colour;
    const char* name;
};

// A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x0000FF
// red.
constexpr NamedLineColour kNamedLineColours[] = {
    {0x000000, "黑色"},   {0xFF0000, "蓝色"},   {0xFFFF00, "藏青色"},   {0x00FF00, "绿色"},
    {0xFF00FF, "粉红色"}, {0x0000FF, "红色"},   {0x00FFFF, "黄色"},     {0xFFFFFF, "白色"},
    {0x800000, "深蓝色"}, {0x808000, "深青色"}, {0x008000, "深绿色"},   {0x800080, "深粉红色"},
    {0x000080, "深红色"}, {0x008080, "褐色"},   {0x808080, "灰色"},     {0xC0C0C0, "亮灰色"},
};

// Solid, dotted, dashed, dash-dot, dash-dot-dot.
constexpr int kComboPenStyles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};

}  // namespace

int CLineColorCombo::AddItem(const LineComboItem& item) {
    auto* copy = new LineComboItem(item);
    // The pointer is sent in place of a string. This needs an owner-drawn combo without
    // CBS_HASSTRINGS, where Windows stores it as the item data; with strings it would be read as
    // text.
    const int index = static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy)));
    // A refused row will not reach DeleteItem, so the copy is freed here.
    if (index < 0) delete copy;
    return index;
}

void CLineColorCombo::AddWidthItems() {
    for (int width = 1; width <= kWidestLine; ++width) AddItem(LineComboItem(width));
}

void CLineColorCombo::AddColourItems() {
    for (const NamedLineColour& colour : kNamedLineColours) {
        AddItem(LineComboItem(static_cast<std::int32_t>(colour.colour), colour.name));
    }
}

void CLineColorCombo::AddPenStyleItems() {
    for (const int style : kComboPenStyles) AddItem(LineComboItem(style));
}

// Selects the first row that matches, so among duplicates the topmost wins. Without a match the
// selection is cleared and -1 returned. Setting the selection this way sends the parent no
// CBN_SELCHANGE.
template <typename Match>
int CLineColorCombo::SelectFirst(Match match) {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const LineComboItem* record = GetItemRecord(i);
        if (record && match(*record)) {
            SetCurSel(i);
            return i;
        }
    }
    SetCurSel(-1);
    return -1;
}

// Compares the value alone; the name and object of the item passed in play no part.
int CLineColorCombo::SelectByValue(const LineComboItem& item) {
    return SelectFirst([&item](const LineComboItem& record) { return record.value == item.value; });
}

// Compares addresses; a null object selects the first record whose object is null.
int CLineColorCombo::SelectByObject(const void* object) {
    return SelectFirst([object](const LineComboItem& record) { return record.object == object; });
}

const LineComboItem* CLineColorCombo::GetItemRecord(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    const DWORD_PTR data = GetItemData(nIndex);
    // Neither an empty item data nor CB_ERR is a record, so callers get null instead of a bad
    // pointer.
    if (data == 0 || data == static_cast<DWORD_PTR>(CB_ERR)) return nullptr;
    return reinterpret_cast<const LineComboItem*>(data);
}

// With nothing selected GetCurSel gives -1, GetItemRecord gives null, and value is left as it was.
bool CLineColorCombo::GetSelectedValue(std::int32_t& value) const {
    const LineComboItem* record = GetItemRecord(GetCurSel());
    if (!record) return false;
    value = record->value;
    return true;
}

void CLineColorCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DRAWITEMSTRUCT& draw = *lpDrawItemStruct;
    const auto* record = reinterpret_cast<const LineComboItem*>(draw.itemData);
    // Windows passes item -1 for an empty combo, which has no record to draw.
    if (static_cast<int>(draw.itemID) < 0 || !record || draw.itemData == static_cast<ULONG_PTR>(-1)) return;
    CDC& dc = *CDC::FromHandle(draw.hDC);
    const CRect row(draw.rcItem);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const bool named = record->text[0] != '\0';
    // In a row 100 wide and 16 high, a named item gets a picture 14 wide beside its name, and an
    // unnamed one gets 98, nearly the whole row.
    DrawPicture(dc, row, (named ? row.Height() : row.Width()) - 2, record->value);
    if (named) DrawName(dc, row, record->text);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    if (selected && (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        CBrush frame(kSelectionFrame);
        dc.FrameRect(&row, &frame);
    } else if (!selected && (draw.itemAction & ODA_SELECT)) {
        // Painting the frame white wipes out the one left from when the row was selected.
        CBrush frame(RGB(255, 255, 255));
        dc.FrameRect(&row, &frame);
    }
    dc.SetBkMode(oldMode);
}

void CLineColorCombo::DrawPicture(CDC& dc, const CRect& row, int pictureWidth, std::int32_t value) const {
    switch (m_nMode) {
    case kColours: {
        CBrush brush(static_cast<COLORREF>(value));
        CBrush* old = dc.SelectObject(&brush);
        CRect box(row.left, row.top, row.left + pictureWidth, row.bottom);
        box.DeflateRect(1, 1);
        dc.Rectangle(&box);
        // A brush must be out of the context before it is destroyed at the end of this block; the
        // same goes for the pen below.
        dc.SelectObject(old);
        break;
    }
    case kPenStyles: {
        // The width stays 1 because GDI draws the dotted and dashed styles of such a pen as a
        // solid line when it is wider.
        CPen pen(value, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        const int middle = (row.top + row.bottom) / 2;
        dc.MoveTo(row.left + 1, middle);
        dc.LineTo(row.left + pictureWidth, middle);
        dc.SelectObject(old);
        break;
    }
    default: {
        // A width below one pixel still shows as a hairline.
        const int thickness = std::max(value, 1);
        // Centres the bar: in a row 16 high a line of 3 starts (16 - 3) / 2 = 6 pixels down.
        const int top = row.top + (row.Height() - thickness) / 2;
        const CRect bar(row.left + 1, top, row.left + pictureWidth + 1, top + thickness);
        dc.FillSolidRect(&bar, RGB(0, 0, 0));
        break;
    }
    }
}

void CLineColorCombo::DrawName(CDC& dc, const CRect& row, const char* text) {
    CFont* font = WindowFont(this);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    const COLORREF oldColour = dc.SetTextColor(RGB(0, 0, 0));
    // The name starts one row height from the left, just past the square picture.
    CRect area(row.left + row.Height(), row.top, row.right, row.bottom);
    dc.DrawText(text, -1, &area, DT_SINGLELINE | DT_VCENTER);
    dc.SetTextColor(oldColour);
    if (oldFont) dc.SelectObject(oldFont);
}

void CLineColorCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // Measured while the control is created too, before it has a window.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    // Without a window the context is the screen's and its current font is measured.
    CFont* font = GetSafeHwnd() ? WindowFont(this) : nullptr;
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (old) dc.SelectObject(old);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
}

// Called by Windows to place rows in a sorted combo. Values are compared as numbers, so width 2
// comes before 10, and a missing record counts as equal.
int CLineColorCombo::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    const auto* first = reinterpret_cast<const LineComboItem*>(lpCompareItemStruct->itemData1);
    const auto* second = reinterpret_cast<const LineComboItem*>(lpCompareItemStruct->itemData2);
    if (!first || !second) return 0;
    return first->value < second->value ? -1 : (first->value > second->value ? 1 : 0);
}

// Windows calls this for rows that are removed and for those left when the combo is destroyed,
// which makes it the counterpart of the new in AddItem.
void CLineColorCombo::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    delete reinterpret_cast<LineComboItem*>(lpDeleteItemStruct->itemData);
    lpDeleteItemStruct->itemData = 0;
}
