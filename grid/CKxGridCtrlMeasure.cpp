/*
 * Measures texts in the font their cell is shown in and turns the extents into column widths and
 * row heights. The fitting methods open a MeasureDC, select fonts through FontScope and write
 * m_columnWidths and m_rowHeights directly. Titles wrap at the column width, so widths are stored
 * before GetRowTextHeight is asked for the height of row 0. Column definitions count widths in
 * characters, and the width of "0" converts between those and pixels.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridPaintApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/TextConstants.h"

// Measuring texts and fitting widths and heights to them.

namespace {

// The margin of a cell's text.
constexpr int kCellMargin = 1;
constexpr WORD kCodeField = 10058;

bool IsHitPriceField(WORD fieldId) {
    switch (fieldId) {
    case 10048:
    case 10049:
    case 10053:
    case 10054:
    case 10055:
    case 10056:
    case 10061:
    case 10063:
        return true;
    default:
        return false;
    }
}

// What a title's measured height follows from: its text, the width it
// breaks in, its font and whether it stands on two levels.
struct TitleMeasure {
    CString text;
    int width = 0;
    LOGFONT font{};
    bool twoLevel = false;

    // The byte comparison of the fonts can reject two equal fonts whose unused bytes differ, which
    // costs a new measurement, but it cannot accept two different ones.
    friend bool operator==(const TitleMeasure& a, const TitleMeasure& b) {
        return a.width == b.width && a.twoLevel == b.twoLevel && a.text == b.text &&
               std::memcmp(&a.font, &b.font, sizeof a.font) == 0;
    }
};

// The titles last measured and their row's height: a report measures its
// header at every page it fills, mostly with the same titles, widths and
// fonts.
struct TitleRowMeasure {
    std::vector<TitleMeasure> titles;
    int height = 0;
};

}  // namespace

// A device context of the grid's window, or of the screen without one.
class CKxGridCtrl::MeasureDC {
public:
    explicit MeasureDC(CWnd* wnd) {
        if (wnd->m_hWnd) {
            window_ = std::make_unique<CClientDC>(wnd);
        } else {
            memory_.CreateCompatibleDC(nullptr);
        }
    }
    CDC& Get() { return window_ ? *window_ : memory_; }

private:
    std::unique_ptr<CClientDC> window_;
    CDC memory_;
};

// The first rule that applies wins: the override, then font 2 for body cells or the big font, then
// font 0 for header rows, then the fixed columns. With one fixed row, one fixed column and neither
// override nor big font, cell (0, 0) gets font 0 and (3, 2) font 2.
CFont* CKxGridCtrl::GetCellFont(int row, int column) const {
    if (CFont* font = GetFontOverride()) return font;
    if ((m_flags & kBigFont) || (row >= m_fixedRowCount && column >= m_fixedColumnCount)) return GetFixedFont(2);
    if (row < m_fixedRowCount) return GetFixedFont(0);
    const GridItem* item = GetHeaderItem(column);
    if (item && item->fieldId == kCodeField) {
        const FontItem* code = GetPublicData()->GetFontItem(2019);
        if (code) return code->GetFont();
    }
    return GetFixedFont(1);
}

int CKxGridCtrl::AverageCharWidth(CDC& dc, CFont* font) {
    gridpaint::FontScope scope(dc, font);
    return dc.GetTextExtent("0").cx;
}

// An empty text takes no room, not even the margins; a text of 30 by 12 gives 32 by 14.
CSize CKxGridCtrl::GetCellExtent(int row, int column, const CString& text, CDC* dc) const {
    if (text.IsEmpty() || !dc) return CSize(0, 0);
    gridpaint::FontScope scope(*dc, GetCellFont(row, column));
    const CSize size = dc->GetTextExtent(text);
    return CSize(size.cx + 2 * kCellMargin, size.cy + 2 * kCellMargin);
}

// Leaves room for one character more than asked: with an "A" 7 wide, a count of 10 gives 11 * 7 +
// 4 = 81.
CSize CKxGridCtrl::GetCharsExtent(int row, int column, int count, CDC* dc) const {
    if (!dc) return CSize(0, 0);
    gridpaint::FontScope scope(*dc, GetCellFont(row, column));
    const CSize size = dc->GetTextExtent("A");
    return CSize((count + 1) * size.cx + 4 * kCellMargin, size.cy + 2 * kCellMargin);
}

CSize CKxGridCtrl::GetFixedCellExtent(int row, int column, CDC* dc) const {
    if (!dc) return CSize(GetDefaultColumnWidth(column), GetDefaultRowHeight(row));
    gridpaint::FontScope scope(*dc, GetCellFont(row, column));
    const CSize size = dc->GetTextExtent(GetItemText(row, column));
    return CSize(size.cx + 4 * kCellMargin, size.cy + 2 * kCellMargin);
}

// Selects no font: the caller must have the column's font selected in the context. Rows are
// clamped to the grid, and an empty range or a null context gives 0. The width is returned, not
// stored, even when update is set.
int CKxGridCtrl::MeasureColumnText(int column, int firstRow, int lastRow, CDC* dc, BOOL update) {
    int widest = 0;
    for (int row = std::max(firstRow, 0); dc && row <= std::min(lastRow, m_rowCount - 1); ++row) {
        widest = std::max<int>(widest, dc->GetTextExtent(GetItemText(row, column)).cx + 4 * kCellMargin);
    }
    if (update) UpdateScrollBars();
    return widest;
}

// Works in two passes: the first collects what the height depends on and compares it with the last
// measurement, the second lays out the texts when they differ. The row just selects the fonts,
// since the texts come from the header items.
int CKxGridCtrl::GetRowTextHeight(int row, CDC* dc) const {
    if (!dc) return 0;
    std::vector<TitleMeasure> titles;
    titles.reserve(static_cast<std::size_t>(std::max(m_columnCount, 0)));
    // A title without a font of its own is measured in the device's: such
    // a row is measured anew.
    bool known = true;
    for (int column = 0; column < m_columnCount; ++column) {
        GridItem* item = GetHeaderItem(column);
        if (!item) continue;
        TitleMeasure title{item->text, GetColumnWidth(column), {}, false};
        const CFont* font = GetCellFont(row, column);
        known = known && font != nullptr && font->GetLogFont(&title.font) != 0;
        const ColumnDef* def = item->GetColumnDef();
        title.twoLevel = def && (def->columnStyle & ColumnDef::kTwoLevelTitle);
        titles.push_back(std::move(title));
    }
    thread_local TitleRowMeasure last;
    if (known && !last.titles.empty() && last.titles == titles) return last.height;
    int tallest = 0;
    for (int column = 0; column < m_columnCount; ++column) {
        GridItem* item = GetHeaderItem(column);
        if (!item) continue;
        gridpaint::FontScope scope(*dc, GetCellFont(row, column));
        CRect box(0, 0, GetColumnWidth(column), 0);
        dc->DrawText(item->text, &box, DT_CALCRECT | DT_WORDBREAK);
        int height = box.Height();
        const ColumnDef* def = item->GetColumnDef();
        // A title 16 high on two levels counts 16 * 2 + 4 = 36, and a row with no taller title
        // becomes 40.
        if (def && (def->columnStyle & ColumnDef::kTwoLevelTitle)) height = height * 2 + 4;
        tallest = std::max(tallest, height);
    }
    // Without titles there is nothing to fit the row to.
    const int height = titles.empty() ? 0 : tallest + 4;
    // Moving the titles empties the list, so the height above has to be worked out first.
    if (known) last = TitleRowMeasure{std::move(titles), height};
    return height;
}

// Header and body rows count alike, each cell in its own font; a grid without rows gives width 0.
BOOL CKxGridCtrl::FitColumnToText(int column, BOOL updateScrollBars) {
    if (column < 0 || column >= m_columnCount) return FALSE;
    MeasureDC dc(this);
    int width = 0;
    for (int row = 0; row < m_rowCount; ++row) width = std::max<int>(width, GetFixedCellExtent(row, column, &dc.Get()).cx);
    m_columnWidths[column] = width;
    if (updateScrollBars) UpdateScrollBars();
    return TRUE;
}

BOOL CKxGridCtrl::FitRowToText(int row, BOOL updateScrollBars) {
    if (row < 0 || row >= m_rowCount) return FALSE;
    MeasureDC dc(this);
    int height = 0;
    for (int column = 0; column < m_columnCount; ++column) {
        height = std::max<int>(height, GetFixedCellExtent(row, column, &dc.Get()).cy);
    }
    m_rowHeights[row] = height;
    if (updateScrollBars) UpdateScrollBars();
    return TRUE;
}

// A definition 8 characters wide with a "0" of 7 pixels gives 56. The measured title height comes
// last, because it replaces what GetHeaderRowHeight gave row 0.
void CKxGridCtrl::SizeColumnsFromDefs() {
    MeasureDC dc(this);
    const int fixedAverage = AverageCharWidth(dc.Get(), GetFixedFont(1));
    const int bodyAverage = AverageCharWidth(dc.Get(), GetFixedFont(2));
    for (int column = 0; column < m_columnCount; ++column) {
        GridItem* item = GetHeaderItem(column);
        const int average = column < m_fixedColumnCount ? fixedAverage : bodyAverage;
        m_columnWidths[column] = item ? item->GetDefWidth() * average : GridItem::kWidthWithoutDef * fixedAverage;
    }
    for (int row = 0; row < m_fixedRowCount; ++row) m_rowHeights[row] = GetHeaderRowHeight(row);
    const int titleHeight = GetRowTextHeight(0, &dc.Get());
    if (m_rowCount > 0 && titleHeight > 0) m_rowHeights[0] = titleHeight;
}

// Measures just the rows on view, so a longer text scrolled in later is not accounted for. The
// visible range is read before the first width changes, as new widths could move it.
void CKxGridCtrl::FitVisibleColumns(BOOL updateScrollBars) {
    MeasureDC dc(this);
    const GridCellRange visible = GetVisibleCellRange();
    const bool rowsShown = visible.minRow <= visible.maxRow && visible.minRow < m_rowCount;
    for (int column = 0; column < m_columnCount; ++column) {
        int width = GetDefaultColumnWidth(column);
        if (m_fixedRowCount > 0) width = std::max<int>(width, GetCellExtent(0, column, GetItemText(0, column), &dc.Get()).cx + 2);
        if (rowsShown) {
            // MeasureColumnText uses the font selected here, the one of the first visible row, for
            // the whole range.
            gridpaint::FontScope scope(dc.Get(), GetCellFont(visible.minRow, column));
            width = std::max(width, MeasureColumnText(column, visible.minRow, visible.maxRow, &dc.Get(), FALSE));
        }
        m_columnWidths[column] = width;
    }
    if (updateScrollBars) UpdateScrollBars();
}

int CKxGridCtrl::GetFieldColumnWidth(WORD fieldId) {
    MeasureDC dc(this);
    const int fixedAverage = AverageCharWidth(dc.Get(), GetFixedFont(1));
    const ColumnDef* def = FindColumnDef(fieldId);
    if (!def) return GridItem::kWidthWithoutDef * fixedAverage;
    return def->width * std::max(fixedAverage, AverageCharWidth(dc.Get(), GetFixedFont(2)));
}

BOOL CKxGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= m_columnCount) return FALSE;
    // Stored first, because SetColumnDefWidth measures the wrapped titles at the current widths.
    m_columnWidths[column] = width;
    SetColumnDefWidth(column, width);
    return TRUE;
}

void CKxGridCtrl::SetColumnDefWidth(int column, int width) {
    MeasureDC dc(this);
    gridpaint::FontScope scope(dc.Get(), GetCellFont(m_fixedRowCount, column));
    const int titleHeight = GetRowTextHeight(0, &dc.Get());
    if (m_rowCount > 0 && titleHeight > 0) m_rowHeights[0] = titleHeight;
    GridItem* item = GetHeaderItem(column);
    const int average = dc.Get().GetTextExtent("0").cx;
    // Rounds up so the definition is not narrower than the pixels asked for: 50 pixels at 7 a
    // character give 56 / 7 = 8. The check on the average prevents a division by zero.
    if (item && average > 0) item->SetDefWidth((width + average - 1) / average);
}

// Narrows the hit from the cell to its text, except for centred cells, which accept their whole
// rectangle. The cell is filled in even when the answer is FALSE.
BOOL CKxGridCtrl::HitPriceText(CPoint point, GridCellId& cell) const {
    cell = HitTest(point, TRUE);
    const GridItem* item = GetHeaderItem(cell.column);
    if (!IsValidCell(cell.row, cell.column) || !item || !IsHitPriceField(item->fieldId)) return FALSE;
    const CString text = GetItemText(cell.row, cell.column);
    if (text.CompareNoCase(GetEmptyValueText()) == 0) return FALSE;
    CRect rect;
    if (!GetCellRect(cell.row, cell.column, rect)) return FALSE;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    gridpaint::FontScope scope(measure, GetFixedFont(2));
    const int width = measure.GetTextExtent(text).cx;
    const int format = GetCellFormat(cell.row, cell.column);
    if (format & DT_CENTER) return rect.PtInRect(point);
    // HitTest has already settled the row, so just x counts. In a cell from 0 to 100 with a text
    // 30 wide, right-aligned text is hit from 66 to 102 and left-aligned text from -2 to 30.
    if (format & DT_RIGHT) return point.x >= rect.right - width - 4 && point.x <= rect.right + 2;
    return point.x >= rect.left - 2 && point.x <= rect.left + width;
}
