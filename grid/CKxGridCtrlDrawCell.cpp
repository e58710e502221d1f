/*
 * Draws single cells: each method fetches the cell's text and state, settles the text colour,
 * fills the background and puts marks and text on top. DrawFixedCell serves header and fixed cells
 * and draws its own grid lines, while DrawCell passes body cells to DrawCellItem and leaves lines
 * to the caller. DrawCellContent draws a value bar and can call DrawCellItem for the text over it.
 * The sign of a value picks its colour and its triangle, so both are worked out before the sign is
 * stripped. Fonts are selected before any text is measured.
 */
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "comm/SelfBlockCodeSet.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDef.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridPaintApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"

// Drawing single cells: header and fixed cells, body cells, value bars,
// subscript texts, grouped titles and signed values outside a grid.

namespace {

constexpr int kCellTextMargin = 1;
constexpr int kGlyphSize = 10;
// Taken off the right of a sorted header's text area, so that text and arrow do not overlap.
constexpr int kArrowRoom = 12;
// Glyph kinds sit in the high word and the direction in the low word. Adding a sort order of 1
// gives 0x30001, the same packing that MAKELONG makes in DrawSignGlyph.
constexpr int kBlockArrowKind = 0x30000;
constexpr int kTriangleKind = 0;
// A COLORREF holds red in its lowest byte, so this is pure red.
constexpr COLORREF kRedFill = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;
// The mark column's image; the header buttons share it.
constexpr UINT kMarkImageId = 10215;
// The picture's transparent colour (resources/images/manifest.txt).
constexpr COLORREF kMarkImageMask = RGB(255, 0, 255);

// Item masks: text, state, colours and format; data too for body cells.
constexpr int kFixedCellMask = 0x79;
constexpr int kBodyCellMask = 0x7B;

constexpr WORD kWarningField = 10075;
constexpr WORD kMarkField = 10076;
constexpr WORD kFirstGroupedField = 10128;
constexpr WORD kLastGroupedField = 10146;

// Loaded at the first call and kept for later ones. A failed load is kept as null as well, and
// DrawGridMarkImage then draws nothing.
HBITMAP GridMarkImage() {
    static const HBITMAP image = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kMarkImageId));
    return image;
}

void DrawGridMarkImage(CDC* dc, int left, int top) {
    const HBITMAP image = GridMarkImage();
    if (!image) return;
    BITMAP info{};
    CBitmap::FromHandle(image)->GetBitmap(&info);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(image));
    // The mark lies on the cell's own colour, whichever the scheme.
    dc->TransparentBlt(left, top, info.bmWidth, info.bmHeight, &memory, 0, 0, info.bmWidth, info.bmHeight,
                       kMarkImageMask);
    // A bitmap can be selected into just one device context at a time, so the shared image must be
    // released before the next cell wants it.
    memory.SelectObject(old);
}

// The cell's inside: with grid lines their pixels on the right and bottom
// edges are kept.
CRect CellFillRect(const CRect& cell, unsigned gridFlags) {
    // The cell names its last pixels, while a fill rectangle ends one past them. A cell from 0 to
    // 99 gives a right edge of 100, or 99 with vertical lines on, so that pixel column 99 keeps
    // its line.
    CRect fill(cell.left, cell.top, cell.right + 1, cell.bottom + 1);
    if (gridFlags & (CKxGridCtrl::kVertLines | CKxGridCtrl::kBothLines)) --fill.right;
    if (gridFlags & (CKxGridCtrl::kHorzLines | CKxGridCtrl::kBothLines)) --fill.bottom;
    return fill;
}

CRect CellTextArea(const CRect& cell) {
    return CRect(cell.left + kCellTextMargin, cell.top, cell.right - kCellTextMargin, cell.bottom + 1);
}

UINT CellFormatOf(const GridItem& item) {
    // A negative format means that the item sets none, and the grid's default applies.
    const int format = item.GetFormat();
    return static_cast<UINT>(format < 0 ? DefaultCellFormat : format);
}

// Where a text of the width starts in the area by the format.
int TextStartIn(const CRect& area, int width, UINT format) {
    // Right wins over centre if both bits are set. In an area from 1 to 98, a text 30 wide starts
    // at 68 when right aligned, at 34 when centred and at 1 otherwise. A text wider than the area
    // can start left of it.
    if (format & DT_RIGHT) return area.right - width;
    if (format & DT_CENTER) return area.left + (area.Width() - width) / 2;
    return area.left;
}

int TextWidthIn(CDC* dc, const CString& text) { return dc->GetTextExtent(text).cx; }

// Tells whether a fixed cell hides its sign. Under kArrows this applies to a text of one
// character, so a lone "+" gives way to its triangle while "+3" keeps its sign beside it.
// DropsBodySign has no such length test.
bool ShouldStripSign(int style, const CString& text) {
    return ((style & ColumnDef::kUnderline) && !(style & ColumnDef::kPlusMinus)) || (style & ColumnDef::kAutoSign) ||
           ((style & ColumnDef::kArrows) && text.GetLength() == 1);
}

// A triangle by the sign of the text; none without one.
void DrawSignGlyph(CDC* dc, const CString& text, int left, const CRect& cell, COLORREF colour) {
    const char sign = text.IsEmpty() ? '\0' : text[0];
    if (sign != '+' && sign != '-') return;
    // Height() is one less than the pixels the cell covers, hence the plus one. A cell of 20
    // pixels puts the 10 pixel glyph 5 below its top.
    const int top = cell.top + (cell.Height() + 1 - kGlyphSize) / 2;
    CPublicData::DrawMarkGlyph(dc, RECT{left, top, 0, 0}, colour, MAKELONG(sign == '+' ? 1 : 0, kTriangleKind));
}

// The raw text with its subscripts, else the text as it is shown.
void DrawCellText(CDC* dc, const CString& raw, const CString& shown, CRect area, UINT format) {
    // The raw text decides, because the shown one has already lost its subscript marks. The other
    // branch uses DT_NOPREFIX so that an ampersand appears as a character.
    if (gridpaint::HasSubMark(raw)) {
        CKxGridCtrl::DrawSubText(dc, raw, area, format);
    } else {
        dc->DrawText(shown, &area, format | DT_NOPREFIX);
    }
}

// The placeholder for a missing value is no value, so it gets neither triangle nor link font.
bool IsValueText(const CString& text) { return text != GetEmptyValueText(); }

// Body cells show a value's sign by colour or by a mark instead of the character.
bool DropsBodySign(int style) {
    return ((style & ColumnDef::kUnderline) && !(style & ColumnDef::kPlusMinus)) ||
           (style & (ColumnDef::kAutoSign | ColumnDef::kArrows));
}

// The blank is excluded because the draw methods turn an empty text into one space.
bool HasSignMark(int style, const CString& text) {
    return (style & ColumnDef::kArrows) && IsValueText(text) && text != " ";
}

// Just these fields can flash. IsFlashField also asks for a flash, a column item and the public
// flag.
bool IsFlashFieldId(WORD field) {
    switch (field) {
    case 10049:
    case 10050:
    case 10052:
    case 10057:
    case 10170:
    case 10175:
    case 10177:
    case 10178: return true;
    default: return false;
    }
}

// Keeps the text colour and background mode as they were.
class CellTextScope {
public:
    // Both setters return the former value, so saving and changing are one step.
    CellTextScope(CDC* dc, COLORREF colour)
        : dc_(dc), colour_(dc->SetTextColor(colour)), mode_(dc->SetBkMode(TRANSPARENT)) {}
    // A copy would restore the device context a second time, at the end of its own life.
    CellTextScope(const CellTextScope&) = delete;
    CellTextScope& operator=(const CellTextScope&) = delete;
    ~CellTextScope() {
        dc_->SetTextColor(colour_);
        dc_->SetBkMode(mode_);
    }

private:
    CDC* dc_;
    COLORREF colour_;
    int mode_;
};

}  // namespace

// Fills item with what mask asks for. A caller that passes a column item or a format gets
// GetItemFromColumn, any other GetItem. The item keeps the pointer to the caller's mask, so that
// integer must live as long as the item is in use.
bool CKxGridCtrl::FetchPaintItem(GridItem& item, int* mask, int row, int column, GridItem*& columnItem,
                                 int* format) const {
    // Must be settled before the next line, which fills in columnItem and would make each call
    // look like one that brought its own. The caller sees the filled pointer too, as it is passed
    // by reference.
    const bool fromColumn = columnItem || format;
    if (!columnItem) columnItem = GetHeaderItem(column);
    item.row = row;
    item.column = column;
    item.mask = mask;
    return fromColumn ? GetItemFromColumn(item, columnItem, format) : GetItem(item);
}

bool CKxGridCtrl::IsSortHeader(int row, int column) const {
    return row < m_fixedRowCount && (m_flags & kSortArrow) && column == m_sortColumn;
}

BOOL CKxGridCtrl::IsFlashField(const GridFlash* flash, GridItem* columnItem) {
    return flash && columnItem && (GetPublicData()->ChartFlags()[0] & chartflag::kQuoteFlash) &&
           IsFlashFieldId(columnItem->fieldId);
}

BOOL CKxGridCtrl::IsMarkCell(CDC*, int row, int column, const CRect&, const GridItem& item, GridItem* columnItem) {
    (void)column;
    if (!columnItem || (columnItem->fieldId != kWarningField && columnItem->fieldId != kMarkField)) return FALSE;
    // For the two mark fields, header cells and empty cells show no text: DrawFixedCell stops
    // before its text step when this is TRUE.
    return row < m_fixedRowCount || item.text.IsEmpty();
}

// Draws a header or fixed cell in layers: fill, raised edge or grid lines, glyphs, then text. The
// result is 1 once the cell is handled, even if it shows no text, and 0 if drawing is off, the
// header is a custom one or the item cannot be fetched. The low word of kind is the cell kind, and
// for kCellBlockEnd the high word is the block's right edge.
int CKxGridCtrl::DrawFixedCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                               GridItem* columnItem, int* format, CFont* font) {
    const bool header = row < m_fixedRowCount;
    if (!dc || !(m_flags & kCanDraw) || (header && IsCustomHeader())) return 0;
    GridItem item;
    int mask = kFixedCellMask;
    if (!FetchPaintItem(item, &mask, row, column, columnItem, format)) return 0;

    const int style = gridpaint::ColumnStyleOf(columnItem);
    const WORD field = columnItem ? columnItem->fieldId : 0;
    const bool printing = dc->IsPrinting();
    const int cutKind = kind & 0xFFFF;
    CString text = gridpaint::StripSubMarks(item.text);
    // One space stands in for an empty text, so the tests of text[0] below have a character to
    // read.
    if (text.IsEmpty()) text = " ";

    int colourId = gridpaint::kDynamicText;
    if (header) {
        colourId = gridpaint::kHeaderText;
    } else if (column < m_fixedColumnCount) {
        colourId = SelfBlockCodeSet().contains(text) ? gridpaint::kHeaderText : gridpaint::kFixedText;
    }
    COLORREF colour = gridpaint::ItemColor(colourId);
    // A leading exclamation mark blanks the text, and a leading sign picks the colour. Later steps
    // override that colour in a fixed order: the column's own colour, the sort header's, the
    // selection's, and black on paper.
    if (text[0] == '!') {
        text = " ";
    } else if (text[0] == '+' || text[0] == '-') {
        colour = gridpaint::SignColor(text);
    }
    if (style & ColumnDef::kOwnColour) gridpaint::ColumnTextColor(columnItem, colour);
    const bool sortHeader = IsSortHeader(row, column);
    const int sortColourId = m_sortOrder ? gridpaint::kSortAscending : gridpaint::kSortDescending;
    // The sorted header's text takes the inverse of its fill, so the two differ: a fill of
    // 0x0000FF gives 0xFFFF00. The mask clears the high byte that the inversion sets.
    if (sortHeader) colour = ~gridpaint::ItemColor(sortColourId) & 0xFFFFFF;

    const CRect fill = CellFillRect(rect, m_flags);
    if (!printing) {
        if (!header && (item.state & GridCell::kSelected)) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kHighlightBack));
            colour = gridpaint::ItemColor(gridpaint::kHighlightText);
        } else if (erase || item.backColor != GridItem::NoColor()) {
            dc->FillSolidRect(&fill,
                              cutKind == kCellRedFixed ? kRedFill : gridpaint::ItemColor(gridpaint::kBackground));
        }
        if (sortHeader && cutKind != kCellRedFixed) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(sortColourId));
        }
    }
    if (printing) colour = 0;

    // Body rows lose the raised edge in the row of the focus cell, while header cells keep theirs.
    if ((m_flags & kRaisedFixedCells) && !(!header && row == m_focusCell.row)) {
        dc->Draw3dRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1, GetSysColor(COLOR_BTNHIGHLIGHT),
                       GetSysColor(COLOR_3DDKSHADOW));
    }
    if (!(m_flags & (kFlatFixedCells | kRaisedFixedCells | kNoLines)) && cutKind != kCellRedFixed) {
        CPen* oldPen = dc->GetCurrentPen();
        gridpaint::LinePens pens;
        CRect grid;
        GetGridRect(grid);
        if (m_flags & (kHorzLines | kBothLines)) {
            gridpaint::DrawHorzLine(dc, pens.horz, rect.left, rect.right, rect.bottom);
            if (cutKind == kCellBlockEnd) {
                // Carries the row line on from the block's last column to its edge. With the
                // column ending at 760 and a block edge of 800, the dots run from 761 to 799.
                gridpaint::DrawHorzLine(dc, pens.horzDotted, rect.right + 1, (kind >> 16) - 1, rect.bottom);
            }
        }
        if (m_flags & (kVertLines | kBothLines)) {
            // Under a two-level title the line starts halfway down, which leaves the upper half
            // open for the title that DrawGroupedHeader spreads over several columns.
            const int top = header && (style & ColumnDef::kTwoLevelTitle) ? rect.top + rect.Height() / 2 : rect.top;
            gridpaint::DrawVertLine(dc, pens.vert, rect.right, top, rect.bottom);
            // Below the last row the column line goes on dotted to the grid's bottom, if at least
            // kDottedBand pixels are free.
            if (cutKind == kCellLastRow && grid.bottom - rect.bottom >= gridpaint::kDottedBand) {
                gridpaint::DrawVertLine(dc, pens.vertDotted, rect.right, rect.bottom + 1, grid.bottom);
            }
        }
        // Has to come before the end of this block, where pens is destroyed: GDI does not delete a
        // pen that is still selected.
        dc->SelectObject(oldPen);
    }

    gridpaint::FontScope fontScope(*dc, font ? font : GetCellFont(row, column));
    CellTextScope textScope(dc, colour);
    CRect area = CellTextArea(rect);
    UINT textFormat = CellFormatOf(item);

    // The triangle is placed as for right-aligned text, whatever the format: with a right edge of
    // 99 and a text 30 wide it starts at 59. The width is taken with the sign still in the text.
    // The mark field measures a single letter instead.
    if (!header && (style & ColumnDef::kArrows) && IsValueText(text) && text != " ") {
        const int width = TextWidthIn(dc, field == kMarkField ? CString("B") : text);
        DrawSignGlyph(dc, text, rect.right - width - kGlyphSize, rect, colour);
    }
    if (!header && field == kMarkField && !item.text.IsEmpty() && item.text[0] != '!') {
        DrawGridMarkImage(dc, rect.left, rect.top + 3);
    }
    // Comes after the triangle, which needs the sign to choose its direction.
    if (ShouldStripSign(style, text)) {
        text = gridpaint::StripSign(text);
        if (text.IsEmpty()) text = " ";
    }
    const int width = TextWidthIn(dc, text);
    // The arrow appears only if the text leaves more than 20 pixels free: in a cell of 60, a text
    // of 30 gets one and a text of 40 does not. The text area shrinks first, so right-aligned text
    // moves left to make room. In that cell such a text starts at 16 and the arrow at 47.
    if (sortHeader && width + 20 < rect.Width() + 1 && rect.Width() + 1 > 18) {
        area.right -= kArrowRoom;
        const int left = std::min(TextStartIn(area, width, textFormat) + width + 1, area.right + 1);
        const int top = rect.top + (rect.Height() + 1 - kGlyphSize) / 2;
        CPublicData::DrawMarkGlyph(dc, RECT{left, top, 0, 0}, colour, m_sortOrder + kBlockArrowKind);
    }
    if (header) {
        // A grouped header has drawn both of its text lines itself, so the plain text must not
        // follow.
        if (DrawGroupedHeader(dc, row, column, rect, item, columnItem)) return 1;
        // DT_CALCRECT rewrites the rectangle it is given, hence the copy. DT_SINGLELINE is removed
        // because it would prevent wrapping. If the wrapped text needs 26 of 40 pixels, the area
        // moves down by 7. A taller text keeps the full area and starts at the top.
        CRect measured = area;
        dc->DrawText(text, &measured, (textFormat & ~DT_SINGLELINE) | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        // A subscript text places itself in the whole cell.
        if (measured.Height() < area.Height() && !gridpaint::HasSubMark(item.text)) {
            area.top += (area.Height() - measured.Height()) / 2;
            area.bottom = area.top + measured.Height();
        }
    }
    if (IsMarkCell(dc, row, column, rect, item, columnItem)) return 1;
    // A text that would begin at or past the block's edge belongs to no visible part of this block
    // and is skipped.
    if (cutKind == kCellBlockEnd && TextStartIn(area, width, textFormat) >= (kind >> 16)) return 1;
    DrawFixedCellText(dc, row, item, text, area, textFormat);
    return 1;
}

void CKxGridCtrl::DrawFixedCellText(CDC* dc, int, const GridItem& item, const CString& shown, const CRect& area,
                                    UINT format) {
    DrawCellText(dc, item.text, shown, area, format);
}

int CKxGridCtrl::DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                          int* format, CFont* font, CFont* linkFont, const GridFlash* flash) {
    if (!dc || !(m_flags & kCanDraw) || (row < m_fixedRowCount && IsCustomHeader())) return 0;
    // A column without a header item cannot be drawn, so this returns before m_paintText is lent
    // to the item.
    if (!columnItem && !GetHeaderItem(column)) return 0;
    GridItem item;
    // The cell's text is read into the buffer the last cell left: a page
    // paints hundreds of cells.
    item.text = std::move(m_paintText);
    // The buffer still holds the last cell's text, which would show again if the fetch left the
    // text untouched.
    item.text.Empty();
    int mask = kBodyCellMask;
    const int drawn = FetchPaintItem(item, &mask, row, column, columnItem, format)
                          ? DrawCellItem(dc, row, column, rect, erase, kind, columnItem, format, font, linkFont, item, flash)
                          : 0;
    // The buffer goes back whether or not the fetch worked, and only after drawing, because
    // DrawCellItem reads item.text to its end.
    m_paintText = std::move(item.text);
    return drawn;
}

// Draws a body cell whose item is already fetched. DrawCell calls it for ordinary cells and
// DrawCellContent for the text over a bar. The format comes from the item and not from the unnamed
// parameter.
int CKxGridCtrl::DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                              GridItem* columnItem, int*, CFont* font, CFont* linkFont, GridItem& item,
                              const GridFlash* flash) {
    const int style = gridpaint::ColumnStyleOf(columnItem);
    const bool flashing = IsFlashField(flash, columnItem);
    const bool printing = dc->IsPrinting();
    CString text = gridpaint::StripSubMarks(item.text);
    if (text.IsEmpty()) text = " ";

    COLORREF colour = flashing ? gridpaint::ItemColor(flash->textColorItem) : gridpaint::SignColor(text);
    // The cell's own colour beats the flash or sign colour. Without one, the column may still
    // replace it through the reference.
    if (item.textColor != GridItem::NoColor()) {
        colour = *item.textColor;
    } else {
        gridpaint::ColumnTextColor(columnItem, colour);
    }
    // White text would vanish on paper, so it is printed black. Other colours are kept, unlike in
    // DrawFixedCell, which prints all text black.
    if (printing && colour == kWhite) colour = 0;

    const CRect fill = CellFillRect(rect, m_flags);
    if (!printing) {
        // A highlighted row is filled even with erase FALSE, since the background laid down by
        // OnDraw is not the highlight colour.
        if (item.state & GridCell::kRowHighlighted) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kHighlightBack));
        } else if (erase || flashing) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kBackground));
        }
        if (item.state & GridCell::kFramed) {
            // The hollow brush leaves the fill just drawn untouched. Rectangle stops short of its
            // right and bottom edges, hence the plus one on both.
            CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
            CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
            dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        }
    }

    // A link needs all three: the column style, a real value and a link font from the caller.
    // Otherwise the given font or the cell's own is used.
    const bool link = (style & ColumnDef::kUnderline) && IsValueText(text) && linkFont;
    gridpaint::FontScope fontScope(*dc, link ? linkFont : font ? font : GetCellFont(row, column));
    CellTextScope textScope(dc, colour);
    CRect area = CellTextArea(rect);
    const UINT textFormat = CellFormatOf(item);
    const bool marked = HasSignMark(style, text);
    // Keeps the sign for the triangle, which is drawn after text has lost it.
    const CString signedText = text;
    // Left-aligned text moves right by the glyph's size to keep the triangle inside the cell: the
    // area starts at 11 instead of 1, and the triangle at 1. Right-aligned and centred text has
    // the triangle on its left without a shift.
    if (marked && !(textFormat & (DT_RIGHT | DT_CENTER))) area.left += kGlyphSize;
    if (DropsBodySign(style)) text = gridpaint::StripSign(text);
    // A column cut off by the block's edge has its background by now but shows no text. It still
    // counts as drawn, so PaintCellNow adds its lines.
    if ((kind & 0xFFFF) == kCellCut) return 1;

    const int width = TextWidthIn(dc, text);
    const int start = TextStartIn(area, width, textFormat);
    if (flashing || (item.state & GridCell::kTextHighlighted)) {
        CRect box(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        // The box hugs the text. Right aligned, with the area ending at 98 and a text 30 wide, it
        // runs from 64 to 100. Centred text gets a box around the whole cell. A flash fills the
        // box and takes precedence over the white frame of a highlighted text, and the text is
        // drawn afterwards so that the fill does not cover it.
        if (textFormat & DT_RIGHT) {
            box.SetRect(area.right - width - 4, rect.top, area.right + 2, rect.bottom + 1);
        } else if (!(textFormat & DT_CENTER)) {
            box.SetRect(area.left - 2, rect.top, area.left + width + 2, rect.bottom + 1);
        }
        if (flashing) {
            dc->FillSolidRect(&box, gridpaint::ItemColor(flash->boxColorItem));
        } else {
            if (item.state & GridCell::kRowHighlighted) --box.right;
            CBrush white(kWhite);
            dc->FrameRect(&box, &white);
        }
    }
    if (marked) DrawSignGlyph(dc, signedText, start - kGlyphSize, rect, colour);
    DrawCellText(dc, item.text, text, area, textFormat);
    return 1;
}

// Gives the width DrawCellItem would need for this text: without the sign if the column drops it,
// plus 10 for a triangle. It measures with the font selected in dc, so the caller must select the
// cell's font first.
int CKxGridCtrl::GetDrawnTextWidth(int column, const CString& text, CDC* dc) const {
    const int style = gridpaint::ColumnStyleOf(GetHeaderItem(column));
    const CString shown = DropsBodySign(style) ? gridpaint::StripSign(text) : text;
    return TextWidthIn(dc, shown) + (HasSignMark(style, text) ? kGlyphSize : 0);
}

// Draws a cell as a bar whose length shows where the value lies between minimum and maximum. The
// size of the value sets the length and its sign the colour, so 5 and -5 give bars of equal
// length. Text that is not a number counts as 0.
int CKxGridCtrl::DrawCellContent(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                                 GridItem* columnItem, int* format, CFont* font, CFont* linkFont, GridItem& item,
                                 float maximum, float minimum) {
    const double value = std::abs(std::atof(gridpaint::StripSubMarks(item.text)));
    if (value > maximum) return 1;
    const int style = gridpaint::ColumnStyleOf(columnItem);
    if (!dc->IsPrinting()) {
        const CRect fill = CellFillRect(rect, m_flags);
        const bool highlighted =
            (item.state & GridCell::kRowHighlighted) || (column == m_sortColumn && (m_flags & kSortArrow));
        if (highlighted) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kHighlightBack));
        } else if (erase) {
            dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kBackground));
        }
    }
    // Equal bounds leave no scale to draw on.
    if (maximum <= minimum) return 1;
    // The full range fills 80 percent of the room. A value of 75 between 50 and 100 gives 0.4, and
    // in a cell of 106 pixels, less 6 for the margins, that is a bar of 40.
    const double share = (value - minimum) / (maximum - minimum) * 0.8;
    const UINT textFormat = CellFormatOf(item);
    const COLORREF colour = gridpaint::SignColor(item.text);
    const CRect inside(rect.left + 3, rect.top + 3, rect.right - 2, rect.bottom - 2);
    const int length = static_cast<int>((rect.Width() + 1 - 6) * share);
    CRect bar = inside;
    // A horizontal bar grows from the side the text is aligned to, or evenly from the middle. A
    // vertical one grows up from the bottom. A column with neither style gets no bar.
    if (style & ColumnDef::kHorzBar) {
        if (textFormat & DT_RIGHT) {
            bar.left = inside.right - length;
        } else if (textFormat & DT_CENTER) {
            bar.left = inside.left + (inside.Width() - length) / 2;
            bar.right = bar.left + length;
        } else {
            bar.right = inside.left + length;
        }
    } else if (style & ColumnDef::kVertBar) {
        bar.top = inside.bottom - static_cast<int>((rect.Height() + 1 - 6) * share);
    } else {
        return 1;
    }
    CPublicData::DrawGradientBox(dc, bar.left, bar.top, bar.right, bar.bottom, 0, colour,
                                 gridpaint::ItemColor(gridpaint::kBackground));
    if (style & ColumnDef::kBarText) {
        // The text goes to the side away from the bar's start: right-aligned columns get
        // left-aligned text, and the others right-aligned text.
        int barFormat =
            static_cast<int>((textFormat & ~(DT_RIGHT | DT_CENTER)) | ((textFormat & DT_RIGHT) ? 0 : DT_RIGHT));
        int* saved = item.format;
        // The item points at a local variable during the call, so the old pointer must be back
        // before that variable ends. The call passes erase FALSE because a background fill would
        // paint over the bar.
        item.format = &barFormat;
        DrawCellItem(dc, row, column, rect, FALSE, kind, columnItem, format, font, linkFont, item, nullptr);
        item.format = saved;
    }
    return 1;
}

// Draws text with its marked parts smaller and lower. DrawText cannot mix fonts, so the text is
// cut into pieces and x moves on after each.
void CKxGridCtrl::DrawSubText(CDC* dc, const CString& text, CRect rect, UINT format) {
    const CString plain = gridpaint::StripSubMarks(text);
    CFont* normal = dc->GetCurrentFont();
    // Without a current font there is nothing to derive the small one from, so the text is drawn
    // in one piece without its marks.
    if (!normal) {
        dc->DrawText(plain, &rect, format);
        return;
    }
    const CSize size = dc->GetTextExtent(plain);
    // Text sits at the bottom unless it is to be centred vertically. Both positions are held at
    // the rectangle's top and left edges, so a text that is too large loses its end and not its
    // beginning.
    int top = rect.bottom - size.cy;
    if ((format & DT_VCENTER) && !(format & DT_BOTTOM)) top = rect.top + (rect.Height() - size.cy) / 2;
    top = std::max<int>(top, rect.top);
    int x = rect.left;
    if (format & DT_RIGHT) {
        x = rect.right - size.cx;
    } else if (format & DT_CENTER) {
        x = rect.left + (rect.Width() - size.cx) / 2;
    }
    x = std::max<int>(x, rect.left);
    // The position is already worked out. With these bits left in, DrawText would align each piece
    // again in the space that remains.
    format &= ~static_cast<UINT>(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);

    LOGFONT description{};
    normal->GetLogFont(&description);
    // Two thirds of the height with the sign kept: -12 becomes -8, still a character height in the
    // sense of LOGFONT.
    description.lfHeight = description.lfHeight * 2 / 3;
    CFont small;
    small.CreateFontIndirect(&description);
    const int subTop = rect.top + rect.Height() / 3;
    // Captures x by reference, so each piece starts where the loop has moved it.
    auto draw = [&](const CString& piece, int y) {
        CRect at(x, y, rect.right, rect.bottom);
        dc->DrawText(piece, &at, format);
    };
    // A text that opens with the mark is drawn as it stands.
    if (text.Find("<sub>") == 0) {
        draw(text, top);
        return;
    }
    int at = 0;
    // For "H<sub>2</sub>O" the first pass draws "H", finds the mark at 1 and its end at 7, draws
    // the "2" small and goes on at 13. The second pass finds no more marks and draws "O".
    while (at < text.GetLength()) {
        const int open = text.Find("<sub>", at);
        if (open < 0) {
            draw(text.Mid(at), top);
            return;
        }
        const CString before = text.Mid(at, open - at);
        draw(before, top);
        x += dc->GetTextExtent(before).cx;
        if (x > rect.right) return;
        const int close = text.Find("</sub>", open + 5);
        // A mark that is never closed is dropped, and the text after it goes on at normal size.
        // The 5 here and the 6 below are the lengths of the opening and closing marks.
        if (close < 0) {
            at = open + 5;
            continue;
        }
        const CString sub = text.Mid(open + 5, close - open - 5);
        CFont* old = dc->SelectObject(&small);
        draw(sub, subTop);
        dc->SelectObject(old);
        // Measured with the normal font back in place, as the whole text was, so the steps add up
        // to about the width that the alignment was based on.
        x += dc->GetTextExtent(sub).cx;
        at = close + 6;
    }
}

// Draws a two-level header: a shared title across several columns and the column's own title at
// the bottom. It returns 0 without drawing when the column is not of that kind, and DrawFixedCell
// then draws the header as plain text.
int CKxGridCtrl::DrawGroupedHeader(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                                   GridItem* columnItem) {
    (void)row;
    const WORD field = columnItem ? columnItem->fieldId : 0;
    if (field < kFirstGroupedField || field > kLastGroupedField ||
        !(gridpaint::ColumnStyleOf(columnItem) & ColumnDef::kTwoLevelTitle)) {
        return 0;
    }
    const ColumnDef* def = columnItem->GetColumnDef();
    if (def == nullptr) return 0;
    if (!def->linkTitle.IsEmpty()) {
        CRect title(rect.left, rect.top + 2, rect.right, rect.bottom);
        const int span = static_cast<int>(def->linkedDefs.size());
        // Stretches the title to the left by one column for each linked definition: at column 5
        // with two of them, the widths of columns 4 and 3 are added. It stops at column 0.
        for (int left = column - 1; left >= std::max(column - span, 0); --left) title.left -= GetColumnWidth(left);
        dc->DrawText(def->linkTitle, &title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const CString whole = gridpaint::StripSubMarks(item.text);
    // The part after the ampersand is the column's own title, so "A&B" shows "B" here. Without an
    // ampersand the whole text is used.
    const int amp = whole.Find('&');
    const CString lower = amp >= 0 ? whole.Mid(amp + 1) : whole;
    CRect below(rect.left, rect.top, rect.right, rect.bottom - 2);
    dc->DrawText(lower, &below, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    return 1;
}

// Draws a value by its field's rules without needing a cell. An unknown field draws nothing, and
// an empty text is replaced by the placeholder for missing values.
void CKxGridCtrl::DrawSignedFieldText(CDC* dc, const CString& text, WORD fieldId, CRect rect, UINT format) {
    ColumnDef* def = FindColumnDef(fieldId);
    if (!def) return;
    const CString shown = text.IsEmpty() ? GetEmptyValueText() : text;
    // The colour is taken while the text still has its sign, which is stripped only for drawing. A
    // colour set in the column definition comes before it.
    COLORREF colour = gridpaint::SignColor(shown);
    if (def->colorId != ColumnDef::kNotSet) colour = gridpaint::ItemColor(def->colorId);
    CellTextScope scope(dc, colour);
    dc->DrawText(gridpaint::StripSign(shown), &rect, format | DT_SINGLELINE | DT_VCENTER);
}
