/*
 * Lays out a grid of text cells in one or more side-by-side groups, keeps the cell texts and
 * repaints those that change. SetupTable takes the row and column definitions, measures them with
 * the font, sizes the cell store and then runs SetRect, which fits rows and columns to the given
 * area and may change the final size. Cells lie in one vector, row by row, at row * columns +
 * column, with a parallel vector of cached text sizes. SetCellText collects changes in a list and
 * an update rectangle, and RepaintChangedCells later paints and clears that list. The table also
 * keeps copies of the stocks it shows and builds the request packets for its stock under its own
 * key.
 */
#include "chart/right/CDrawRTable.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableTextDC.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "formula/CZelMainLink.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNCREATE(CDrawRTable, CKxDrawObj)

namespace {

// A row's height when the table has no view to measure with.
constexpr int kRowHeightWithoutView = 20;
constexpr int kTitlePadding = 8;
// Room beside a column's widest text.
constexpr int kSamplePadding = 4;

// The width of the text and, with extra, of one more character.
CSize MeasureLabel(CDC* dc, const char* label, bool extra) {
    CString text(label);
    if (extra) text += ' ';
    return dc->GetTextExtent(text);
}

}  // namespace

// The key from the id table goes into the requests as their sender; the destructor removes it
// again.
CDrawRTable::CDrawRTable()
    : m_pHBorderColour(rtable::SharedBlack()),
      m_pVBorderColour(rtable::SharedBlack()),
      m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {}

CDrawRTable::CDrawRTable(const RECT& rect)
    : CKxDrawObj(rect),
      m_pHBorderColour(rtable::SharedBlack()),
      m_pVBorderColour(rtable::SharedBlack()),
      m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {}

// The table leaves its data object first, so that the object holds no client that is being
// destroyed. The data object itself is not deleted here.
CDrawRTable::~CDrawRTable() {
    SetPanelData(nullptr);
    plat::ObjectIdTable::Instance().Remove(m_requestKey);
}

// The old object must be left before the pointer changes, since m_pData is the only link to it.
// Null just detaches the table.
void CDrawRTable::SetPanelData(RightPanelData* data) {
    if (m_pData != nullptr) m_pData->RemoveClient(this);
    m_pData = data;
    if (m_pData == nullptr) return;
    // The history setting is passed on before the table joins as a client.
    m_pData->SetHistory(HasStyle(kStyleHistory) != FALSE);
    m_pData->AddClient(this);
}

BOOL CDrawRTable::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRTable)); }

void CDrawRTable::Serialize(CArchive&) {}

// Replaces the whole layout and clears the cell texts, so callers fill the cells afterwards. The
// order matters: measuring needs the definitions and the font, and SetRect needs the measured
// label width and title height.
int CDrawRTable::SetupTable(const Setup& setup, const std::vector<RTableLineDef>& columns,
                            const std::vector<RTableLineDef>& rows, CKxView* view) {
    m_columnDefs.clear();
    m_rowDefs.clear();
    if (setup.styleBits != kKeepStyle) AddStyle(setup.styleBits);
    m_nColumns = std::max(setup.columns, 0);
    m_nRowsPerGroup = setup.rowsPerGroup;
    m_nGroups = std::max(setup.groups, 1);
    m_pFont = setup.font;
    m_nBorderPenStyle = setup.borderPenStyle;
    m_nHMargin = setup.hMargin;
    m_nVMargin = setup.vMargin;
    m_pHBorderColour = setup.hBorderColour != nullptr ? setup.hBorderColour : rtable::SharedBlack();
    m_pVBorderColour = setup.vBorderColour != nullptr ? setup.vBorderColour : rtable::SharedBlack();

    m_rowSizes.clear();
    for (const RTableLineDef& row : rows) {
        m_rowDefs.push_back(row);
        // The requested sizes are kept apart because layout overwrites those in the definitions;
        // MeasureLines starts again from these.
        m_rowSizes.push_back({row.size, row.minSize});
    }
    // With several row definitions the rows per group follow from their number, rounded up, and
    // replace the value in the setup: 35 rows in 2 groups give (35 + 1) / 2 = 18.
    if (rows.size() > 1) {
        AddStyle(kStyleFixedRows);
        m_nRowsPerGroup = (static_cast<int>(rows.size()) + m_nGroups - 1) / m_nGroups;
    }
    m_columnSizes.clear();
    for (const RTableLineDef& column : columns) {
        m_columnDefs.push_back(column);
        m_columnSizes.push_back({column.size, column.minSize});
    }
    MeasureLines(view);
    // A single definition serves as the pattern for all rows, so their number comes from the
    // height: 400 pixels at 20 each give 20 rows.
    if (!HasStyle(kStyleFixedRows)) {
        const int rowHeight = m_rowDefs.empty() ? 0 : m_rowDefs[0].size;
        m_nRowsPerGroup = rowHeight > 0 ? m_rect.Height() / rowHeight : 0;
    }
    // GetCellRect divides by this number, so it must not be 0.
    m_nRowsPerGroup = std::max(m_nRowsPerGroup, 1);
    ResizeCells(static_cast<std::size_t>(m_nRowsPerGroup * m_nGroups * m_nColumns), true);
    SetRect(m_rect, view);
    return 1;
}

// Computes sizes from the current font; it must run again whenever the font changes, and before
// SetRect.
void CDrawRTable::MeasureLines(CKxView* view) {
    RTableTextDC dc(ViewOr(view), m_pFont);
    const int textHeight = dc.TextHeight();
    m_nLabelWidth = 0;
    for (std::size_t at = 0; at < m_rowDefs.size(); ++at) {
        RTableLineDef& def = m_rowDefs[at];
        const CSize label = MeasureLabel(dc.Get(), def.label, true);
        // Going back to the requested size drops what an earlier layout or font left behind.
        def.size = m_rowSizes[at].size;
        def.minSize = m_rowSizes[at].minSize;
        // A row too low for its text gets padding of a fifth above and below: a label 15 high
        // gives 15 + 2 * 3 = 21, with a minimum of 16.
        if (def.size < textHeight) {
            def.size = label.cy + 2 * (label.cy / 5);
            def.minSize = label.cy + 1;
        }
        if (HasStyle(kStyleRowLabels)) m_nLabelWidth = std::max(m_nLabelWidth, static_cast<int>(label.cx));
    }
    for (std::size_t at = 0; at < m_columnDefs.size(); ++at) {
        RTableLineDef& def = m_columnDefs[at];
        // A column's size always starts from its title, not from the requested size; only the
        // minimum is taken from the request.
        def.size = MeasureLabel(dc.Get(), def.label, false).cx + kTitlePadding;
        def.minSize = m_columnSizes[at].minSize;
        // The widest text the column shows is never cut.
        const CString sample = ColumnSample(static_cast<int>(at));
        if (sample.IsEmpty()) continue;
        // The sample raises both size and minimum: a text 50 wide needs 54, plus the marker's
        // width if the column has one.
        int width = static_cast<int>(dc.Get()->GetTextExtent(sample).cx) + kSamplePadding;
        if (def.Has(RTableLineDef::kMarkerAfter | RTableLineDef::kMarkerBefore)) width += kMarkerWidth;
        def.minSize = std::max(def.minSize, width);
        def.size = std::max(def.size, width);
    }
    m_nTitleHeight = HasStyle(kStyleTitleRow) && !m_rowDefs.empty() ? m_rowDefs[0].size : 0;
    // What the columns need before the layout shares out the room.
    int width = 0;
    for (const RTableLineDef& def : m_columnDefs) width += def.size;
    // InflateRect adds labels, margins and the other groups to the bare column width. Without
    // columns the need is 0.
    m_nNeededWidth = width > 0 ? InflateRect(CRect(0, 0, width, 0)).Width() : 0;
}

// Measures again and lays the table out in its present rectangle; without a view nothing changes.
void CDrawRTable::OnCompileUpdate(CKxView* view, WPARAM, LPARAM) {
    view = ViewOr(view);
    if (view == nullptr) return;
    MeasureLines(view);
    SetRect(m_rect, view);
}

// Gives the cell area of the first group only. With width 400, two groups, side borders, margins
// of 1 and labels 40 wide, the inside runs from 1 to 399, the first group from 1 to 199, and its
// cells from 42 to 199.
CRect CDrawRTable::DeflateRect(CRect r) const {
    if (HasStyle(kStyleBorderLeft)) r.left += m_nHMargin;
    if (HasStyle(kStyleBorderTop)) r.top += m_nVMargin;
    if (HasStyle(kStyleBorderRight)) r.right -= m_nHMargin;
    if (HasStyle(kStyleBorderBottom)) r.bottom -= m_nVMargin;
    if (HasStyle(kStyleTitleRow)) r.top += m_nTitleHeight + m_nVMargin;
    r.right = r.left + (r.right - r.left) / m_nGroups - m_nHMargin;
    if (HasStyle(kStyleRowLabels)) r.left += m_nLabelWidth + m_nHMargin;
    return r;
}

// Undoes DeflateRect step by step in reverse order, so a change to one needs the same change in
// the other. The division by groups may lose a pixel: with two groups and side borders, a width of
// 401 comes back as 400.
CRect CDrawRTable::InflateRect(CRect r) const {
    if (HasStyle(kStyleRowLabels)) r.left -= m_nLabelWidth + m_nHMargin;
    r.right = r.left + (r.right - r.left + m_nHMargin) * m_nGroups;
    if (HasStyle(kStyleTitleRow)) r.top -= m_nTitleHeight + m_nVMargin;
    if (HasStyle(kStyleBorderLeft)) r.left -= m_nHMargin;
    if (HasStyle(kStyleBorderTop)) r.top -= m_nVMargin;
    if (HasStyle(kStyleBorderRight)) r.right += m_nHMargin;
    if (HasStyle(kStyleBorderBottom)) r.bottom += m_nVMargin;
    return r;
}

// The given rectangle is a wish: its top left corner is kept, but the final width and height are
// those the rows and columns need.
int CDrawRTable::SetRect(const RECT& rect, CKxView* view) {
    // The font may have changed since the texts were measured.
    std::fill(m_textSizes.begin(), m_textSizes.end(), CSize(-1, -1));
    const CRect area = DeflateRect(CRect(rect));
    int w = area.Width();
    int h = area.Height();
    LayoutRows(h);
    LayoutColumns(w);
    const CRect whole = InflateRect(CRect(0, 0, w, h));
    return CKxDrawObj::SetRect(CRect(rect.left, rect.top, rect.left + whole.Width(), rect.top + whole.Height()),
                               view);
}

// Takes the available height and gives back the height used. One definition is repeated for all
// rows, while several definitions are laid out group by group.
void CDrawRTable::LayoutRows(int& h) {
    if (m_rowDefs.empty()) return;
    if (m_rowDefs.size() == 1) {
        RTableLineDef& row = m_rowDefs[0];
        if (HasStyle(kStyleFixedRows)) {
            if (row.Has(RTableLineDef::kPercent)) row.size = m_nRowsPerGroup > 0 ? h / m_nRowsPerGroup : h;
            h = std::max(h, row.size * m_nRowsPerGroup);
            return;
        }
        // The 10 pixels let a nearly complete row count as a whole one: at 20 per row, a height of
        // 390 gives 400 / 20 = 20 rows, and the height becomes 400.
        const int rows = std::max(row.size > 0 ? (h + 10) / row.size : h + 10, 1);
        if (rows > m_nRowsPerGroup) {
            // Cells are added only for rows beyond those already held. A lower table keeps its
            // cells, so their texts are not lost.
            const int grow = rows - std::max(m_nRowCount, m_nRowsPerGroup);
            if (grow > 0) GrowRows(grow);
        }
        m_nRowsPerGroup = rows;
        // The height snaps to whole rows.
        h = row.size * m_nRowsPerGroup;
        return;
    }
    // Groups stand side by side, so the tallest one sets the height.
    int tallest = 0;
    for (int g = 0; g < m_nGroups; ++g) {
        int height = 0;
        for (int k = 0; k < m_nRowsPerGroup; ++k) {
            const std::size_t at = static_cast<std::size_t>(g * m_nRowsPerGroup + k);
            // The last group can have fewer definitions than lines; the missing line then uses row
            // 0, as RowDef does.
            RTableLineDef& row = m_rowDefs[at < m_rowDefs.size() ? at : 0];
            if (row.Has(RTableLineDef::kPercent)) {
                const int size = row.Percent() * h / 100;
                if (size > row.minSize) row.size = size;
            } else if (row.Has(RTableLineDef::kEqualShare)) {
                // The minimum wins over the share: 360 / 18 = 20 with a minimum of 22 gives 22,
                // and the table grows to 396.
                const int size = h / m_nRowsPerGroup;
                row.size = size > row.minSize ? size : row.minSize;
            }
            if (!row.Has(RTableLineDef::kStretch)) height += row.size;
        }
        tallest = std::max(tallest, height);
    }
    h = tallest;
}

// Shares and percentages can only widen a column beyond its measured size. The width comes back as
// the sum of the columns, which may exceed the room given.
void CDrawRTable::LayoutColumns(int& w) {
    RTableLineDef* stretch = nullptr;
    for (RTableLineDef& column : m_columnDefs) {
        if (column.Has(RTableLineDef::kPercent)) {
            const int size = column.Percent() * w / 100;
            if (size > column.minSize) column.size = size;
        } else if (column.Has(RTableLineDef::kEqualShare) && m_nColumns > 0) {
            const int size = w / m_nColumns;
            if (size > column.minSize) column.size = size;
        }
        // If several columns stretch, the last one takes the rest and the others keep their size.
        if (column.Has(RTableLineDef::kStretch)) stretch = &column;
    }
    int others = 0;
    for (const RTableLineDef& column : m_columnDefs) {
        if (&column != stretch) others += column.size;
    }
    if (stretch == nullptr) {
        w = others;
        return;
    }
    // With 157 pixels and 100 used by the others the column gets 57; a minimum of 60 makes it 60
    // and the total 160.
    stretch->size = std::max(w - others, stretch->minSize);
    w = others + stretch->size;
}

// The height comes from the font's text height times the rows of a group, not from the laid-out
// row sizes.
CRect CDrawRTable::GetClientRect() const {
    CRect r = GetPosRect();
    int rowHeight = kRowHeightWithoutView;
    if (m_pView != nullptr) {
        RTableTextDC dc(m_pView, m_pFont);
        rowHeight = dc.TextHeight();
    }
    r.bottom = r.top + m_nRowsPerGroup * rowHeight;
    return r;
}

// Any index outside the definitions gets row 0, which lets a single definition serve all rows. The
// static empty one keeps the reference valid when there are none.
const RTableLineDef& CDrawRTable::RowDef(int index) const {
    static const RTableLineDef none;
    if (m_rowDefs.empty()) return none;
    return m_rowDefs[index >= 0 && static_cast<std::size_t>(index) < m_rowDefs.size() ? index : 0];
}

const RTableLineDef& CDrawRTable::CellDef(int index) const {
    static const RTableLineDef none;
    if (m_nColumns <= 0) return none;
    // In a table with row labels the format belongs to the row; otherwise it belongs to the
    // column.
    if (HasStyle(kStyleRowLabels)) return RowDef(index / m_nColumns);
    const int column = index % m_nColumns;
    return m_columnDefs.empty() ? none : m_columnDefs[static_cast<std::size_t>(column) < m_columnDefs.size() ? column : 0];
}

BOOL CDrawRTable::GetCellRect(int column, int row, RECT* out) const {
    *out = CRect();
    const int visible = row - m_nFirstRow;
    if (column < 0 || visible < 0 || column >= m_nColumns || visible >= m_nGroups * m_nRowsPerGroup) return FALSE;
    const int group = visible / m_nRowsPerGroup;
    const int line = visible % m_nRowsPerGroup;
    const CRect area = DeflateRect(m_rect);
    // Groups lie a whole group's width apart: in a table 400 wide with two groups, cells that
    // start at 42 in the first start at 242 in the second.
    int left = area.left + group * (m_rect.Width() / m_nGroups);
    for (int c = 0; c < column && static_cast<std::size_t>(c) < m_columnDefs.size(); ++c) left += m_columnDefs[c].size;
    int top = area.top;
    const int first = group * m_nRowsPerGroup;
    for (int k = first; k < first + line; ++k) top += RowDef(k).size;
    const int width = static_cast<std::size_t>(column) < m_columnDefs.size() ? m_columnDefs[column].size : 0;
    *out = CRect(left, top, left + width, top + RowDef(first + line).size);
    return TRUE;
}

// TRUE means the text changed. A cell scrolled out of view still takes its text but is not listed
// for repainting. Nothing is painted until RepaintChangedCells runs.
BOOL CDrawRTable::SetCellText(int column, int row, const CString& text) {
    if (column < 0 || column >= m_nColumns || row < 0) return FALSE;
    const std::size_t index = static_cast<std::size_t>(row) * m_nColumns + column;
    if (index >= m_cells.size() || m_cells[index] == text) return FALSE;
    m_cells[index] = text;
    // The cached size belonged to the old text and must be measured again.
    m_textSizes[index] = CSize(-1, -1);
    CRect cell;
    if (GetCellRect(column, row, &cell)) {
        m_rcUpdate.UnionRect(m_rcUpdate, cell);
        // Past one entry per cell the whole update rectangle is repainted.
        if (m_changedCells.size() < m_cells.size()) m_changedCells.push_back(static_cast<int>(index));
    }
    return TRUE;
}

void CDrawRTable::RepaintChangedCells(CKxView* view) {
    CKxView* target = ViewOr(view);
    if (target == nullptr) return;
    if (m_changedCells.size() >= m_cells.size()) {
        target->RepaintObject(this);
        m_changedCells.clear();
        return;
    }
    // Changed cells one under the other in a column are repainted as one
    // rectangle: the same area, one paint instead of one per cell.
    const int columns = std::max(m_nColumns, 1);
    // Sorting by column and then by row brings cells that lie under one another together: with two
    // columns, 0, 1, 2 becomes 0, 2, 1.
    std::sort(m_changedCells.begin(), m_changedCells.end(), [columns](int a, int b) {
        return a % columns != b % columns ? a % columns < b % columns : a < b;
    });
    // Each partial repaint puts its own area into m_rcUpdate, so the collected rectangle is saved
    // here and put back at the end.
    const CRect all = m_rcUpdate;
    CRect run;
    int last = -1;
    const auto repaint = [&] {
        m_rcUpdate = run;
        target->RepaintObject(this);
    };
    for (int index : m_changedCells) {
        CRect cell;
        // A cell written twice is listed twice, and one scrolled away has no rectangle; both are
        // skipped.
        if (index == last || !GetCellRect(index % columns, index / columns, &cell)) continue;
        // A right-aligned text wider than its cell runs left of it: the
        // row is repainted from the table's left so no old glyphs stay.
        cell.left = m_rect.left;
        // Cells join only if they touch. The last row of one group and the first of the next have
        // adjoining indices but lie apart, so they stay separate.
        if (last >= 0 && index == last + columns && cell.top == run.bottom && cell.left == run.left &&
            cell.right == run.right) {
            run.bottom = cell.bottom;
        } else {
            if (last >= 0) repaint();
            run = cell;
        }
        last = index;
    }
    // The loop paints a run only when the next one starts, so the last is still due.
    if (last >= 0) repaint();
    m_rcUpdate = all;
    m_changedCells.clear();
}

// An index out of range leaves the caller's text as it was.
void CDrawRTable::GetCellText(int index, CString& text) const {
    if (index >= 0 && static_cast<std::size_t>(index) < m_cells.size()) text = m_cells[index];
}

// Only sets the position and marks the whole table for update; the caller has to repaint.
void CDrawRTable::SetScrollPos(CKxView*, int firstColumn, int firstRow) {
    m_nFirstColumn = std::clamp(firstColumn, 0, std::max(m_nColumns, 0));
    m_nFirstRow = std::clamp(firstRow, 0, std::max(m_nRowCount, 0));
    m_rcUpdate = m_rect;
}

void CDrawRTable::GrowRows(int rows) {
    if (rows > 0) ResizeCells(m_cells.size() + static_cast<std::size_t>(rows * m_nColumns), false);
}

// Texts and text sizes must stay equal in length, as both use the same index. Size -1 marks a text
// not yet measured.
void CDrawRTable::ResizeCells(std::size_t count, bool clear) {
    if (clear) {
        m_cells.assign(count, CString());
        m_textSizes.assign(count, CSize(-1, -1));
        return;
    }
    m_cells.resize(count);
    m_textSizes.resize(count, CSize(-1, -1));
}

// With 3 columns, index 7 is column 1, row 2. An index without a cell gives -1, -1, which
// SelectCell uses as no selection.
CPoint CDrawRTable::CellIndexToPos(int index) const {
    if (index < 0 || index >= GetCellCount() || m_nColumns <= 0) return {-1, -1};
    return {index % m_nColumns, index / m_nColumns};
}

void CDrawRTable::RepaintCell(int column, int row, CKxView* view) {
    CRect cell;
    GetCellRect(column, row, &cell);
    m_rcUpdate = cell;
    if (CKxView* target = ViewOr(view)) target->RepaintObject(this);
}

int CDrawRTable::SelectCell(int index, CKxView* view) {
    if (!HasStyle(kStyleSelectable)) return -1;
    // The old cell is repainted while its position is still known; after that the selection moves.
    // An index without a cell clears the selection.
    RepaintCell(m_nSelColumn, m_nSelRow, view);
    const CPoint pos = CellIndexToPos(index);
    m_nSelColumn = pos.x;
    m_nSelRow = pos.y;
    if (pos.x < 0) return -1;
    RepaintCell(pos.x, pos.y, view);
    return index;
}

// Null records change nothing, while a count of 0 empties the list and leaves the table without a
// stock.
void CDrawRTable::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    if (records == nullptr) return;
    count = std::max(count, 0);
    m_stocks.clear();
    for (int i = 0; i < count; ++i) {
        auto copy = std::make_unique<CStockInfo>();
        // The table keeps its own copies, and the first record also becomes the table's stock.
        copy->Copy(&records[i]);
        m_stocks.push_back(std::move(copy));
    }
    m_pStockInfo.reset();
    if (count > 0) SetStockInfo(records);
    ResizeCells(static_cast<std::size_t>(m_nColumns * m_nRowsPerGroup * m_nGroups), true);
    // A list of stocks is recognised by its title row and the name colour of its first column;
    // only then are names written.
    const bool listOfStocks = !m_columnDefs.empty() && HasStyle(kStyleTitleRow) &&
                              m_columnDefs[0].cellColour == rtable::ColourOf(rtable::kNameTextItem);
    if (listOfStocks) {
        // Stocks beyond the available cells are still kept in m_stocks but get no row.
        m_nRowCount = std::min(count, m_nRowsPerGroup * m_nGroups);
        for (int i = 0; i < m_nRowCount; ++i) SetCellText(0, i, CString(m_stocks[i]->NameView()));
    }
    SetScrollPos(view, 0, 0);
    if (CKxView* target = ViewOr(view)) target->RepaintObject(this);
}

BOOL CDrawRTable::IsShowingStock(const StockCode& code) const {
    const CStockInfo* stock = GetStockInfo();
    return stock != nullptr && IsSameStockCode(stock->code, code);
}

CZelMainBase* CDrawRTable::GetMainData(CKxView* view) const {
    CKxView* target = ViewOr(view);
    return GetZelMain(target != nullptr ? target->GetMainData() : nullptr);
}

CDrawRTable::Setup CDrawRTable::PanelSetup(int columns, int rowsPerGroup, int groups, int fontItem) {
    Setup setup;
    setup.columns = columns;
    setup.rowsPerGroup = rowsPerGroup;
    setup.groups = groups;
    setup.font = rtable::FontOf(fontItem);
    setup.borderPenStyle = kSeparatorStyle;
    setup.hMargin = 1;
    setup.vMargin = 1;
    setup.hBorderColour = rtable::ColourOf(rtable::kRowLineItem);
    setup.vBorderColour = rtable::ColourOf(rtable::kColumnLineItem);
    return setup;
}

// Without a stock the header carries a default code. The request index is cut to a byte, so it has
// to stay within 0 to 255.
PacketWriter CDrawRTable::RequestWriter(WORD type, int requestIndex, std::int16_t count) const {
    RequestHeader header;
    header.type = type;
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = GetRequestKey();
    header.code = GetStockInfo() != nullptr ? GetStockInfo()->code : StockCode();
    header.count = count;
    return PacketWriter(header);
}

std::string CDrawRTable::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return StockRequest(kPacketQuotes, requestIndex, stocks);
}

// Without a stock the packet is empty and nothing is added to the list. The list gets a pointer to
// the table's own stock, not a copy.
std::string CDrawRTable::StockRequest(WORD type, int requestIndex, std::vector<const CStockInfo*>* stocks) const {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return {};
    if (stocks != nullptr) stocks->push_back(stock);
    return StockRequestPacket(type, requestIndex, GetRequestKey(), stock->code, 1);
}

void CDrawRTable::AppendRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                 std::vector<std::string>* packets) {
    std::string packet = BuildRequests(requestIndex, stocks);
    // Empty packets are left out, so a table without a stock sends nothing. With a null packet
    // list the stocks are still collected.
    if (!packet.empty() && packets != nullptr) packets->push_back(std::move(packet));
}

HCURSOR CDrawRTable::GetHandleCursor(int) const {
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kTableCursor));
}
