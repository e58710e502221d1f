/*
 * Keeps the table's list of column items, sets up rows and columns from it and works out the
 * column widths. Items are built from shared column definitions, and a field index made from the
 * list answers lookups by field, so a change to the list has to be followed by RebuildColumnIndex.
 * SetupGrid applies the list to the grid, one step per flag. Widths take two stages:
 * EnsureColumnWidth gathers requests in characters, then ApplyColumnWidths spreads the spare room
 * over them, stores the results and clears the requests.
 */
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

// Column items, the field-id index, the set-up and the column widths.

namespace {

constexpr WORD kItemNameField = 10047;
constexpr WORD kItemCodeField = 10058;
constexpr WORD kItemSerialField = 10073;
constexpr WORD kItemMineField = 10075;
constexpr WORD kItemField10076 = 10076;
// AddFieldColumn inserts these fields by position and counts them in m_fixedItemCount; other
// fields go to the end of the list.
constexpr std::array<WORD, 10> kItemFixedFields = {kItemNameField, kItemCodeField, kItemSerialField, kItemMineField, kItemField10076,
                                               11000,      11020,      11040,        11066,      11082};
constexpr int kItemBackColorItem = 4;
constexpr int kItemTextColorItem = 127;
constexpr int kItemTitleFormat = 21;
// Prices compared by absolute value when sorted.

bool IsFixedField(WORD field) { return std::find(kItemFixedFields.begin(), kItemFixedFields.end(), field) != kItemFixedFields.end(); }

bool IsAnyOf(WORD field, std::initializer_list<WORD> fields) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// Gives the type part of a column's mask: text for the listed fields, a horizontal bar for 11068
// and integer for the rest.
int HeaderStyleClass(WORD field) {
    if (IsAnyOf(field, {kItemNameField, 11000, 11020, 11040, 11060})) return ColumnDef::kTextType;
    return field == 11068 ? ColumnDef::kHorzBar : ColumnDef::kIntegerType;
}

// Returns an address, not a value: the grid items keep pointing at the colour entry. An unknown id
// yields the address of NoColor().
const COLORREF* ColorOfItem(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? &item->colour : GridItem::NoColor();
}

}  // namespace

// The result is combined into the column mask by MakeColumnItem. The range limits are inclusive:
// 11028 gives 1024, while 11029 falls through to 256.
int CKxGridTable::GetFieldAlignment(WORD fieldId) {
    // Changes keep their minus; prices show their side of the previous
    // close by colour alone.
    if (IsAnyOf(fieldId, {10057, 11002, 11007, 11021, 11042, 11043})) return 3072;
    if (IsAnyOf(fieldId, {10048, 10049, 10053, 10054, 10055, 10056, 11001, 11003, 11004, 11061, 11066}) ||
        (fieldId >= 11022 && fieldId <= 11028)) {
        return 1024;
    }
    if (fieldId == 10050) return 1536;
    if (fieldId >= 10128 && fieldId <= 10146) return 0x10000000;
    return 256;
}

// Creates an item that is not yet in the list; the caller inserts it and sees to the field index.
std::unique_ptr<GridItem> CKxGridTable::MakeColumnItem(WORD fieldId) {
    auto item = std::make_unique<GridItem>(fieldId);
    ColumnDef* def = item->GetColumnDef();
    // With a definition, mask and format point into it, so a change through one item shows in
    // every item sharing that definition. Without one, the item uses its own storage.
    item->mask = def ? &def->columnStyle : &item->ownMask;
    item->format = def ? &def->titleFormat : &item->ownFormat;
    // -1 marks a mask not yet set. The computed value is written through the pointer, so a
    // definition keeps it and later items of the field reuse it.
    if (*item->mask == -1) *item->mask = HeaderStyleClass(fieldId) | GetFieldAlignment(fieldId) | DefaultCellMask;
    if (*item->format == -1) *item->format = kItemTitleFormat;
    if (def) item->text = def->title;
    item->backColor = ColorOfItem(kItemBackColorItem);
    item->textColor = ColumnTextColor(def);
    // The item carries its own address. It stays valid while the list grows or shifts, because the
    // vector moves the owning pointers and not the items.
    item->data = reinterpret_cast<LPARAM>(item.get());
    return item;
}

// Uses the definition's colour id if one is set, otherwise the general title colour.
const COLORREF* CKxGridTable::ColumnTextColor(const ColumnDef* def) {
    return ColorOfItem(def && def->colorId != ColumnDef::kNotSet ? def->colorId : kItemTextColorItem);
}

// Scans the list itself, so it is right even while the field index is out of date. The first match
// counts; a miss sets index to -1 and returns null.
GridItem* CKxGridTable::FindColumnItem(WORD fieldId, int& index) const {
    for (std::size_t column = 0; column < m_columnItems.size(); ++column) {
        if (m_columnItems[column]->fieldId == fieldId) {
            index = static_cast<int>(column);
            return m_columnItems[column].get();
        }
    }
    index = -1;
    return nullptr;
}

GridItem* CKxGridTable::GetColumnItemByField(WORD fieldId) const {
    int index = -1;
    return FindColumnItem(fieldId, index);
}

int CKxGridTable::GetColumnIndexByField(WORD fieldId) const {
    int index = -1;
    FindColumnItem(fieldId, index);
    return index;
}

GridItem* CKxGridTable::GetColumnItem(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columnItems.size())) return nullptr;
    return m_columnItems[static_cast<std::size_t>(column)].get();
}

// Header rows answer with the column's item, other rows with the base grid's object. Row 0 counts
// as a header even when the fixed row count is 0.
LPARAM CKxGridTable::GetCellObject(int row, int column) const {
    if (row >= 0 && (row == 0 || row < GetFixedRowCount())) return reinterpret_cast<LPARAM>(GetColumnItem(column));
    return CKxGridCtrl::GetCellObject(row, column);
}

// Reads the index made by the last RebuildColumnIndex; GetColumnIndexByField searches the current
// list instead.
int CKxGridTable::FindColumnByField(WORD fieldId) const { return m_fieldIndex.Find(fieldId); }

// A field found in the index gives exactly one column. Just when the index lacks it are the header
// cells scanned, and then several columns may come back.
std::vector<int> CKxGridTable::FindColumnsOfField(WORD fieldId) const {
    const int indexed = FindColumnByField(fieldId);
    if (indexed >= 0) return {indexed};
    std::vector<int> columns;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const auto* item = reinterpret_cast<const GridItem*>(GetCellObject(0, column));
        if (item != nullptr && item->fieldId == fieldId) columns.push_back(column);
    }
    return columns;
}

int CKxGridTable::FindColumnByItemData(const void* object) const {
    for (int column = 0; column < GetColumnCount(); ++column) {
        if (reinterpret_cast<const void*>(GetCellObject(0, column)) == object) return column;
    }
    return -1;
}

// A negative position is ignored, and one past the end appends.
void CKxGridTable::InsertFieldColumn(WORD fieldId, int position) {
    if (position < 0) return;
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(position), m_columnItems.size());
    m_columnItems.insert(m_columnItems.begin() + static_cast<std::ptrdiff_t>(at), MakeColumnItem(fieldId));
    RebuildColumnIndex();
}

// Builds a fresh item for the source's field and takes over its row; other settings come from the
// definition. The result is 1 even when nothing was copied.
int CKxGridTable::CopyColumnAt(int position, int column) {
    const GridItem* source = GetColumnItem(column);
    if (position < 0 || source == nullptr) return 1;
    std::unique_ptr<GridItem> item = MakeColumnItem(source->fieldId);
    item->row = source->row;
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(position), m_columnItems.size());
    m_columnItems.insert(m_columnItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    RebuildColumnIndex();
    return 1;
}

BOOL CKxGridTable::RemoveColumn(int column) {
    if (GetColumnItem(column) == nullptr) return FALSE;
    m_columnItems.erase(m_columnItems.begin() + column);
    RebuildColumnIndex();
    return TRUE;
}

// Moves the field if it is already a column. The old item goes first, so position counts in the
// shortened list: with the field at 2 and position 5, the item ends up at 5 after the later ones
// moved down.
void CKxGridTable::ReplaceFieldColumn(int position, WORD fieldId) {
    int existing = -1;
    if (FindColumnItem(fieldId, existing)) m_columnItems.erase(m_columnItems.begin() + existing);
    InsertFieldColumn(fieldId, position);
    // Needed for a negative position: InsertFieldColumn then returns early, although the old item
    // may have been erased.
    RebuildColumnIndex();
}

// Removes the items from first up to but not including last; -1 stands for the start or the end.
// Of 10 items, 2 and 5 remove columns 2, 3 and 4, and -1 twice removes all. Values out of range
// are clamped.
void CKxGridTable::DeleteColumnItems(int first, int last) {
    const int count = static_cast<int>(m_columnItems.size());
    const int from = std::clamp(first == -1 ? 0 : first, 0, count);
    const int to = std::clamp(last == -1 ? count : last, from, count);
    m_columnItems.erase(m_columnItems.begin() + from, m_columnItems.begin() + to);
    // The fixed columns are given up even if just part of the list was deleted.
    m_fixedItemCount = 0;
    SetFixedColumnCount(0);
    RebuildColumnIndex();
}

// Works out where a fixed field belongs among the columns present. "after" means right of a
// column, "at" means in its place, pushing it to the right. With 10058 at column 1, field 10047
// goes to 2.
int CKxGridTable::FixedFieldPosition(WORD fieldId) const {
    const auto after = [this](WORD field) {
        const int column = GetColumnIndexByField(field);
        return column < 0 ? -1 : column + 1;
    };
    const auto at = [this](WORD field) { return GetColumnIndexByField(field); };
    // The first rule that finds its column places the field; else column 0.
    const auto first = [](std::initializer_list<int> positions) {
        for (int position : positions) {
            if (position >= 0) return position;
        }
        return 0;
    };
    switch (fieldId) {
    case kItemNameField:
        return first({after(kItemCodeField), after(kItemMineField), after(kItemSerialField)});
    case kItemCodeField:
        return first({at(kItemNameField), after(kItemMineField), after(kItemSerialField)});
    case kItemMineField:
        return first({after(kItemSerialField), at(kItemNameField), at(kItemCodeField)});
    case kItemField10076:
        return first({after(kItemNameField), at(kItemCodeField), at(kItemSerialField)});
    // Fixed fields without a rule, such as 10073 and 11000, go to the far left.
    default:
        return 0;
    }
}

// Skips fields without a definition and fields already in the list. The field index is not rebuilt
// here; SetupGrid does that through OnColumnsChanged once the columns are collected.
void CKxGridTable::AddFieldColumn(WORD fieldId) {
    if (FindColumnDef(fieldId) == nullptr || GetColumnItemByField(fieldId) != nullptr) return;
    std::unique_ptr<GridItem> item = MakeColumnItem(fieldId);
    // Set through the mask pointer, so it stays with a shared definition.
    if (fieldId == 10048 || fieldId == 10049) *item->mask |= ColumnDef::kAbsoluteSort;
    if (!IsFixedField(fieldId)) {
        m_columnItems.push_back(std::move(item));
        return;
    }
    ++m_fixedItemCount;
    const int position = FixedFieldPosition(fieldId);
    m_columnItems.insert(m_columnItems.begin() + position, std::move(item));
}

// The scheme name is not used here; the index is rebuilt from the list as it stands.
void CKxGridTable::OnColumnsChanged(const CString& scheme) {
    (void)scheme;
    RebuildColumnIndex();
}

// The steps run in a fixed order: columns first, because the row and cell steps rely on the counts
// and the field index they set.
void CKxGridTable::SetupGrid(const GridSetup& setup) {
    if (setup.flags & GridSetup::kColumns) {
        ResetSortState();
        OnColumnsChanged(setup.schemeName);
        // Without columns the whole set-up ends here, including the steps of the other flags.
        if (m_columnItems.empty()) return;
        // The total counts come before the fixed ones, which must fit within them.
        SetRowCount(setup.rowCount);
        SetColumnCount(static_cast<int>(m_columnItems.size()));
        SetFixedColumnCount(m_fixedItemCount);
        SetFixedRowCount(setup.fixedRowCount);
        for (std::size_t column = 0; column < m_columnItems.size(); ++column) {
            m_columnItems[column]->row = 0;
            m_columnItems[column]->column = static_cast<int>(column);
        }
        SizeColumnsFromDefs();
        UpdateScrollBars();
    }
    if (setup.flags & GridSetup::kRows) {
        // A cleared list still counts its header rows: fewer rows would
        // lower the grid's fixed row count, and the header would not come
        // back with the stocks.
        const int count = std::max(m_rowStocks.Count(), GetFixedRowCount());
        if (IsPaged()) {
            SetPagedRowCount(count, -1, 0);
        } else if (count >= kFirstFillRows) {
            StartRowFill(count);
        } else {
            ResizeRows(count, TRUE);
        }
    }
    // The current row count is passed as the old one, so just the rows added by this step are
    // written.
    if (setup.flags & GridSetup::kFixedCells) WriteFixedCells(GetRowCount());
    if (setup.flags & GridSetup::kPlaceholderRows) WritePlaceholderRows(setup);
}

// Creates the first rows at once and leaves the rest to a timer, so a long list does not hold up
// the display. A timer still running is stopped, and the pending count is that of the latest call.
void CKxGridTable::StartRowFill(int count) {
    ResizeRows(kFirstFillRows, TRUE);
    m_pendingFillRows = count;
    if (m_fillTimer != 0) KillTimer(m_fillTimer);
    m_fillTimer = SetTimer(kFillTimer, kFillDelay, nullptr);
}

// Writes names and codes into rows from oldRowCount on; earlier rows keep their texts.
void CKxGridTable::WriteFixedCells(int oldRowCount) {
    if (m_rowStocks.IsEmpty()) return;
    const int fixedRows = GetFixedRowCount();
    if (!SetRowCount(m_rowStocks.Count() + fixedRows)) return;
    const std::vector<int> codeColumns = FindColumnsOfField(kItemCodeField);
    for (int row = oldRowCount; row < GetRowCount(); ++row) {
        const CStockInfo* stock = GetRowStockAt(row - fixedRows);
        if (stock == nullptr) continue;
        if (GetFixedColumnCount() > 0) SetItemText(row, 0, stock->GetName());
        for (int column : codeColumns) {
            // Code columns in the scrolling part are not written here.
            if (column < GetFixedColumnCount()) SetItemText(row, column, GetStockCodeText(&stock->code));
        }
    }
}

// An unpaged table gets its rows filled with the empty-value text; a paged one just has its row
// count set.
void CKxGridTable::WritePlaceholderRows(const GridSetup& setup) {
    const int count = setup.rowCount;
    if (count < 0) return;
    const int fixedRows = GetFixedRowCount();
    if (!IsPaged()) {
        if (!SetRowCount(count + fixedRows)) return;
        const CString empty = GetEmptyValueText();
        for (int row = fixedRows; row < count + fixedRows; ++row) {
            for (int column = 0; column < GetColumnCount(); ++column) SetItemText(row, column, empty);
        }
        return;
    }
    // With 20 rows and one fixed row an anchored table asks for last row 20 out of 21; -1 means no
    // particular last row.
    const int lastRow = AnchorsLastRow() ? count + fixedRows - 1 : -1;
    SetPagedRowCount(count + fixedRows, lastRow, static_cast<int>(setup.flags));
}

// Raises the column's width request, which does not shrink until ApplyColumnWidths clears it. A
// header text set for the field takes precedence over the item's title. A title of 4 and a length
// of 7 request 8 characters.
void CKxGridTable::EnsureColumnWidth(int column, int length) {
    GridItem* item = GetColumnItem(column);
    if (item == nullptr) return;
    const auto& texts = GetHeaderTexts();
    const auto found = texts.find(item->fieldId);
    const int titleLength = (found != texts.end() ? found->second : item->text).GetLength();
    item->widthRequest = std::max({titleLength + 1, item->widthRequest, length + 1});
    // Leaves room beside a sorted column's title: a title of 4 with a request of 5 is raised to 7.
    if (column == GetSortColumn() && item->widthRequest < titleLength + 2) item->widthRequest += 2;
}

void CKxGridTable::ApplyColumnWidths() {
    if (m_columnItems.empty()) return;
    int sum = 0;
    // Columns without a request count with their present width, as they take up room too.
    for (const auto& item : m_columnItems) sum += item->widthRequest > 0 ? item->widthRequest : item->GetDefWidth();
    const int itemCount = static_cast<int>(m_columnItems.size());
    // Stays 0 without a window, and then no spare room is worked out and the requests are applied
    // as they are.
    int charWidth = 0;
    if (m_hWnd != nullptr) {
        CClientDC dc(this);
        // The previous font must be selected back before the device context goes.
        CFont* previous = dc.SelectObject(GetFixedFont(0));
        charWidth = dc.GetTextExtent("0").cx;
        dc.SelectObject(previous);
    }
    int spare = 0;
    if (charWidth >= 1) {
        CRect grid;
        GetGridRect(grid);
        // Spare room in characters, after a margin of one and a half. At 815 pixels and 8 per
        // character, (815 - 8 - 4) / 8 is 100; columns summing to 90 leave 10.
        spare = (grid.Width() - charWidth - charWidth / 2) / charWidth - sum;
    }
    // A few spare characters go one each to the first requesting columns;
    // more are shared out evenly.
    int oneEach = spare > 0 && spare < itemCount ? spare : 0;
    // Those 10 spare characters give 2 to each of 4 columns, the remainder staying unused; with 12
    // columns the share is 0 and they go out one by one.
    const int share = oneEach == 0 && spare > 0 ? spare / itemCount : 0;
    for (const auto& column : m_columnItems) {
        GridItem& item = *column;
        // A column without a request keeps its width and takes no part of the spare room.
        if (item.widthRequest <= 0) continue;
        int width = item.widthRequest + share;
        if (oneEach > 0) {
            ++width;
            --oneEach;
        }
        // These fields have set widths, whatever was requested or shared out.
        if (item.fieldId == kItemMineField) width = 1;
        if (item.fieldId == kItemField10076) width = 6;
        if (item.fieldId == kItemCodeField) width = 9;
        item.SetDefWidth(width);
        // Cleared so that the next round starts from new requests.
        item.widthRequest = 0;
    }
    SizeColumnsFromDefs();
}

// Takes a column number if single is set, otherwise a field id. Returns 0 without rows, -2 if the
// field has no column, and 1 otherwise, even when there is no window and nothing was changed.
int CKxGridTable::SetColumnCharWidth(int fieldOrColumn, int characters, int extra, BOOL single) {
    if (GetRowCount() == 0) return 0;
    const std::vector<int> columns =
        single ? std::vector<int>{fieldOrColumn} : FindColumnsOfField(static_cast<WORD>(fieldOrColumn));
    if (columns.empty()) return -2;
    if (m_hWnd == nullptr) return 1;
    CClientDC dc(this);
    // The width is measured in the first row below the header, then extra pixels are added.
    for (int column : columns) SetColumnWidth(column, GetCharsExtent(GetFixedRowCount(), column, characters, &dc).cx + extra);
    return 1;
}
