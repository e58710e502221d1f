/*
 * Shows a list of texts one page at a time under a header row that turns the pages. A derived
 * class gives the page shape with SetListShape, hands over its entries with SetList and calls
 * ShowPage, which copies one page into the table's cells. Draw lets the base paint first and then
 * paints the header over row 0. HitTestPage turns a click into a page turn or a cell number, and
 * OnLButtonDown reduces that to whether something was hit.
 */
#include "chart/right/CDrawRHKPageTable.h"

#include "chart/core/CKxView.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/right/RTableColours.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKPageTable, CDrawRTable)

namespace {

constexpr int kHeaderBackItem = 131;  // "港股相关证券标题背景"
constexpr int kHeaderTextItem = 132;  // "港股相关证券标题前景"
constexpr int kArrowItem = 133;       // "可翻页箭头色"
constexpr int kNoArrowItem = 134;     // "不可翻页箭头色"
constexpr int kHeaderOverhang = 4;

void DrawArrow(CDC* dc, const char* text, CRect place, bool enabled) {
    dc->SetTextColor(*rtable::ColourOf(enabled ? kArrowItem : kNoArrowItem));
    dc->DrawText(text, &place, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

}  // namespace

CDrawRHKPageTable::CDrawRHKPageTable() : CDrawRTable(CRect()) {}

BOOL CDrawRHKPageTable::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKPageTable)); }

char CDrawRHKPageTable::GroupPrefix(int group) {
    switch (group % 3) {
        case 1: return '`';
        case 2: return '^';
        default: return '~';
    }
}

// Must come before SetList, which divides by the page size, and ShowPage, which uses the row count
// as its column stride.
void CDrawRHKPageTable::SetListShape(int rows, int columns) {
    m_nListRows = rows;
    m_nPageSize = rows * columns;
}

void CDrawRHKPageTable::ClearList() {
    m_list.clear();
    m_nPageCount = 0;
    for (int index = 0; index < GetCellCount(); ++index) SetCellText(index % m_nColumns, index / m_nColumns, {});
}

void CDrawRHKPageTable::SetList(std::vector<CString> entries, int countedEntries) {
    m_list = std::move(entries);
    // Rounds up: 41 counted entries at 20 a page make 3 pages. The list is then padded with blank
    // texts to fill them, so 41 entries grow to 60.
    m_nPageCount = m_nPageSize > 0 ? (countedEntries + m_nPageSize - 1) / m_nPageSize : 0;
    const auto room = static_cast<std::size_t>(std::max(m_nPageCount, 1) * m_nPageSize);
    if (m_list.size() < room) m_list.resize(room);
}

void CDrawRHKPageTable::ShowPage(int page) {
    if (page == -1) page = m_nPage < m_nPageCount ? m_nPage : 0;
    m_nPage = page;
    for (int slot = 0; slot < m_nPageSize && m_nListRows > 0; ++slot) {
        const auto entry = static_cast<std::size_t>(page * m_nPageSize + slot);
        // Fills column by column below header row 0: with 5 rows, slot 7 goes to column 1, row 3.
        // A slot past the list's end blanks its cell.
        SetCellText(slot / m_nListRows, 1 + slot % m_nListRows, entry < m_list.size() ? m_list[entry] : CString());
    }
    if (IsVisible()) Invalidate(m_pView);
}

CRect CDrawRHKPageTable::HeaderRect() const {
    CRect first;
    GetCellRect(0, 0, &first);
    return {m_rect.left, first.top, m_rect.right, first.bottom};
}

void CDrawRHKPageTable::Draw(CDC* dc, const RECT& clip) {
    CDrawRTable::Draw(dc, clip);
    if (m_nColumns <= 0) return;
    const CRect header = HeaderRect();
    dc->FillSolidRect(CRect(header.left, header.top, header.right + kHeaderOverhang, header.bottom),
                      m_pHeaderBack != nullptr ? *m_pHeaderBack : *rtable::ColourOf(kHeaderBackItem));
    {
        CPen pen(PS_SOLID, 1, *rtable::ColourOf(rtable::kRowLineItem));
        const ChartPenSelection selection(dc, &pen, nullptr);
        dc->MoveTo(header.left, header.bottom);
        dc->LineTo(header.right, header.bottom);
    }
    const int mode = dc->SetBkMode(TRANSPARENT);
    // These quarters only place the arrows; HitTestPage tests the first and last header cells.
    const int quarter = header.Width() / 4;
    DrawArrow(dc, "<<<", CRect(header.left, header.top, header.left + quarter, header.bottom), m_nPage > 0);
    DrawArrow(dc, ">>>", CRect(header.right - quarter, header.top, header.right, header.bottom),
              m_nPage + 1 < m_nPageCount);
    dc->SetTextColor(m_pHeaderText != nullptr ? *m_pHeaderText : *rtable::ColourOf(kHeaderTextItem));
    CRect caption = header;
    dc->DrawText(m_header, &caption, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(mode);
}

int CDrawRHKPageTable::HitTestPage(int x, int y) {
    const CPoint point(x, y);
    CRect first;
    CRect last;
    if (GetCellRect(0, 0, &first) && first.PtInRect(point)) {
        if (m_nPage > 0) ShowPage(m_nPage - 1);
        // Answered even when there is no earlier page, so a click on this cell still counts as
        // taken.
        return kPageTurnHit;
    }
    if (GetCellRect(m_nColumns - 1, 0, &last) && last.PtInRect(point)) {
        if (m_nPage + 1 < m_nPageCount) ShowPage(m_nPage + 1);
        return kPageTurnHit;
    }
    if (HeaderRect().PtInRect(point)) return kNoHit;
    const int cell = HitTestText(x, y, m_pView, nullptr);
    // Shifted by one because 0 already means a page turn; a caller subtracts 1 to get the cell
    // index.
    return cell >= 0 ? cell + 1 : kNoHit;
}

int CDrawRHKPageTable::OnLButtonDown(UINT, int x, int y) { return HitTestPage(x, y) != kNoHit ? 1 : 0; }
