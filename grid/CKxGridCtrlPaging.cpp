/*
 * Maps a table of many rows onto the grid page by page. SetPagedRowCount works out how many rows
 * fit and fills m_pages with the first and last data row of each page; the keys, the scroll bar
 * and GoToPage then move m_currentPage and hand its range to RedrawPage. Data rows are numbered
 * from m_fixedRowCount on, and m_pageCount has to match the size of m_pages.
 */
#include <algorithm>

#include "grid/CKxGridCtrl.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"

// The paged layout: the vertical scroll bar moves from page to page and
// the grid's rows hold the rows of the current page, which the derived
// table fills.

namespace {

// A default row height that measures nothing counts as this.
constexpr int kFallbackRowHeight = 10;
constexpr UINT kPageKeyDelay = 50;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// Sets m_rowsPerBlock on the way, which the page size needs. A cell area 200 high with rows of 20
// holds 10, so a total of 101 with one fixed row makes 10 blocks. An empty area gives 0, and the
// page table then becomes empty.
int CKxGridCtrl::CountRowBlocks(int total) {
    RecalcClientRect();
    if (m_cellArea.IsRectEmpty()) return 0;
    int rowHeight = GetDefaultRowHeight(m_fixedRowCount);
    if (rowHeight <= 0) rowHeight = kFallbackRowHeight;
    // A cell area lower than one row still shows a row.
    m_rowsPerBlock = std::max(m_cellArea.Height() / rowHeight, 1);
    return std::max(CeilDiv(total - m_fixedRowCount, m_rowsPerBlock), 1);
}

BOOL CKxGridCtrl::SetPagedRowCount(int total, int rowToShow, int options) {
    const int blocks = CountRowBlocks(total);
    const int pageCount = CeilDiv(blocks, std::max<int>(m_rowBlocks, 1));
    m_pagedTotal = total;
    m_pageCount = pageCount;
    ResizePageTable(pageCount);
    if (m_pages.empty()) return FALSE;
    const int perPage = m_rowBlocks * m_rowsPerBlock;
    // A table shown at its last row counts its pages back from that row:
    // the page shown is full and the first one holds what is left over.
    const int shortfall = rowToShow == total - 1 ? pageCount * perPage - (total - m_fixedRowCount) : 0;
    // With a total of 26, one fixed row and 10 rows a page, the pages are 1 to 10, 11 to 20 and 21
    // to 25. Shown at row 25 the shortfall is 5, and they become 1 to 5, 6 to 15 and 16 to 25.
    for (int page = 0; page < pageCount; ++page) {
        const int first = std::max(m_fixedRowCount + page * perPage - shortfall, m_fixedRowCount);
        m_pages[page] = PageEntry{first, std::min(m_fixedRowCount + (page + 1) * perPage - shortfall, total) - 1};
    }
    m_pages.back().last = total - 1;
    // The new range and the page shown: the bar is drawn once.
    const VertBarHold hold(*this);
    UpdatePagedScrollBars();
    if (!(options & kKeepCurrentPage)) GoToPage(rowToShow, TRUE);
    return TRUE;
}

BOOL CKxGridCtrl::AppendPagedRows(int) {
    // A later rebuild of the page table (a resize) keeps the row.
    m_pagedTotal = std::max(m_pagedTotal, m_fixedRowCount) + 1;
    if (m_pages.empty()) {
        const int first = m_fixedRowCount;
        m_pages.push_back(PageEntry{first, first});
        m_pageCount = 1;
        return FALSE;
    }
    PageEntry& last = m_pages.back();
    // A last page with room takes the row and the page count stays, so the answer is FALSE.
    if (last.last - last.first + 1 < m_rowBlocks * m_rowsPerBlock) {
        ++last.last;
        return FALSE;
    }
    const int next = last.last + 1;
    // The last page shown moves on by the row and stays full.
    if (m_currentPage == m_pageCount - 1) return SetPagedRowCount(m_pagedTotal, next, 0);
    m_pages.push_back(PageEntry{next, next});
    ++m_pageCount;
    return TRUE;
}

// Stores the page in m_currentPage and returns the page count, not the page; a row on no page
// leaves the current one.
int CKxGridCtrl::FindPageOfRow(int row) {
    for (int page = 0; page < static_cast<int>(m_pages.size()); ++page) {
        if (row >= m_pages[page].first && row <= m_pages[page].last) {
            m_currentPage = page;
            break;
        }
    }
    return m_pageCount;
}

const CKxGridCtrl::PageEntry* CKxGridCtrl::GetCurrentPageRange() const {
    if (m_currentPage < 0 || m_currentPage >= static_cast<int>(m_pages.size())) return nullptr;
    return &m_pages[m_currentPage];
}

// On a page starting at row 11, row 13 puts the focus on grid row 3; -1 leaves it.
void CKxGridCtrl::PlaceFocusOnPage(int row, const PageEntry& page) {
    if (row != -1) m_focusCell = GridCellId{row - page.first + 1, m_fixedColumnCount};
}

void CKxGridCtrl::GoToPage(int row, BOOL move) {
    if (row == -1) row = m_pendingRow;
    m_pendingRow = -1;
    if (move) {
        if (row == -1) {
            m_currentPage = 0;
        } else {
            FindPageOfRow(row);
        }
    }
    const PageEntry* page = GetCurrentPageRange();
    if (page) {
        PlaceFocusOnPage(row, *page);
        if (move) SetScrollPos32(SB_VERT, m_currentPage, TRUE);
    }
    RedrawPage(page);
}

// Reverses PlaceFocusOnPage when there is one fixed row: grid row 3 on a page from row 11 gives 3
// + 11 - 1 = 13.
int CKxGridCtrl::GetFocusDataRow() const {
    const PageEntry* page = GetCurrentPageRange();
    return m_focusCell.row + (page ? page->first : -1) - m_fixedRowCount;
}

void CKxGridCtrl::RefreshCurrentPage(int pageIndexHint) {
    // Rebuilding at the first page fills it up again after a table counted back from its last row
    // left it short.
    if (pageIndexHint == 0 && m_pageCount > 1) SetPagedRowCount(m_pagedTotal, GetFocusDataRow(), 0);
    const int pending = m_pendingRow;
    m_pendingRow = -1;
    const PageEntry* page = GetCurrentPageRange();
    if (!page) return;
    PlaceFocusOnPage(pending, *page);
    RedrawPage(page);
}

void CKxGridCtrl::DeletePageTable() {
    m_pages.clear();
    m_pageCount = 0;
    m_currentPage = 0;
}

void CKxGridCtrl::ResizePageTable(int count) { m_pages.resize(static_cast<std::size_t>(std::max(count, 0))); }

// The last page reports the end of the range: three pages give 0, 1 and 3.
int CKxGridCtrl::PageScrollPos() const { return m_currentPage == m_pageCount - 1 ? m_pageCount : m_currentPage; }

// Paging by key wraps round at both ends, unlike ScrollPagedLayout, which stops there.
void CKxGridCtrl::OnScrollKey(UINT key) {
    if (m_pages.empty()) return;
    const int lastPage = m_pageCount - 1;
    switch (key) {
    case VK_PRIOR:
        m_currentPage = m_currentPage > 0 ? m_currentPage - 1 : lastPage;
        break;
    case VK_NEXT:
        m_currentPage = m_currentPage < lastPage ? m_currentPage + 1 : 0;
        break;
    case VK_HOME:
        m_currentPage = 0;
        break;
    case VK_END:
        m_currentPage = lastPage;
        break;
    default:
        return;
    }
    const int position = key == VK_HOME ? 0 : key == VK_END ? m_pageCount : PageScrollPos();
    if (m_currentPage == 0 && m_pageCount > 1) {
        SetPagedRowCount(m_pagedTotal, GetFocusDataRow(), 0);
    }
    RedrawPage(GetCurrentPageRange());
    SetScrollPos32(SB_VERT, position, TRUE);
    // Further keys restart the same timer, so OnPageChanged runs once after a quick series of
    // them.
    if (m_hWnd) SetTimer(PageKeyTimer(), kPageKeyDelay, &DeferredGridTimerProc);
}

UINT_PTR CKxGridCtrl::PageKeyTimer() const { return reinterpret_cast<UINT_PTR>(this); }

// The timer is stopped first so that it fires once. Its id is the grid's address, so the grid has
// to exist while it is pending.
void CKxGridCtrl::DeferredGridTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(hwnd, id);
    if (id != 0) reinterpret_cast<CKxGridCtrl*>(id)->OnPageChanged();
}

void CKxGridCtrl::ScrollPagedLayout(UINT code) {
    const int lastPage = m_pageCount - 1;
    switch (code) {
    case SB_PAGEUP:
        if (m_currentPage <= 0) return;
        --m_currentPage;
        break;
    case SB_PAGEDOWN:
        if (m_currentPage >= lastPage) return;
        ++m_currentPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int track = ReadBarPos(SB_VERT, TRUE);
        // The bar can stand at m_pageCount, one past the last page index, so the page is capped
        // while the bar keeps the position read.
        m_currentPage = std::min(track, lastPage);
        SetScrollPos32(SB_VERT, track, TRUE);
        RefreshCurrentPage(m_currentPage);
        return;
    }
    case SB_TOP:
        if (m_currentPage <= 0) return;
        m_currentPage = 0;
        break;
    case SB_BOTTOM:
        if (m_currentPage >= lastPage) return;
        m_currentPage = lastPage;
        break;
    default:
        return;
    }
    SetScrollPos32(SB_VERT, code == SB_TOP ? 0 : PageScrollPos(), TRUE);
    RefreshCurrentPage(m_currentPage);
    OnPageChanged();
}
