/*
 * Turns key and character messages into grid actions. A key press first makes sure a focus cell
 * exists, then passes through the Ctrl shortcuts and a dispatcher that either acts at once or
 * records a target cell and scroll wishes in a small move record. That record is applied in one
 * place, which moves the focus, scrolls and repaints the rows that gain or lose the highlight. In
 * the paged layout, Up or Down past the edge of a page shifts the page ranges by one row, so the
 * view creeps instead of jumping a whole page.
 */
#include <algorithm>

#include "comm/CStockInfo.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "grid/CKxGridCtrl.h"
#include "platform/win/InputApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

// The keyboard: the navigation keys move the focus cell and the
// highlighted row (across the pages of the paged layout too), Ctrl with
// A, C, V and X, Tab switches the column scheme, Escape leaves a sort or
// goes back, Insert puts the current stock into the self-select block or
// takes it out, Delete empties an editable cell, F1, F2 and F10 run the page
// view's actions for the current stock, and typed characters edit.

namespace {

// The market class of stocks, in the high nibble of the market type.
constexpr WORD kStockMarketClass = 0x1000;
constexpr WORD kMarketClassMask = 0xF000;
constexpr const char* kStockScheme = "股票";
constexpr const char* kFinanceScheme = "财务";

bool IsKeyPressed(int key) { return GetKeyState(key) < 0; }

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

// What one key press does to the focus: where it goes and how to scroll
// there.
struct CKxGridCtrl::KeyMove {
    GridCellId next;
    // Bit 4 scrolls left, bit 2 right (ScrollToCell's steps).
    unsigned scroll = 0;
    bool moved = false;
    // Page Up and Page Down scrolled already: no highlight follows.
    bool paged = false;
};

void CKxGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // With no valid focus the cell above the top visible row is taken: if row 12 is on top, the
    // focus becomes row 11 and Down then lands on 12.
    if (!IsValidCell(m_focusCell.row, m_focusCell.column)) {
        SetFocusCell(GetTopLeftNonFixedCell().row - 1, m_fixedColumnCount);
    }
    // A shortcut does not end the press: its letter goes on through the navigation switch, matches
    // nothing and reaches Default(). The move starts from the focus the shortcut leaves behind.
    if (IsKeyPressed(VK_CONTROL)) RunEditShortcut(nChar);
    KeyMove move{m_focusCell};
    if (!HandleNavigationKey(nChar, move)) {
        if (!move.moved) Default();
        return;
    }
    (void)nRepCnt;
    (void)nFlags;
    FinishKeyMove(nChar, move);
}

void CKxGridCtrl::RunEditShortcut(UINT key) {
    switch (key) {
    case 'A':
        SelectAllCells();
        break;
    case 'C':
        m_editCommands.OnEditCopy();
        break;
    case 'V':
        m_editCommands.OnEditPaste();
        break;
    case 'X':
        m_editCommands.OnEditCut();
        break;
    default:
        break;
    }
}

// False when the key stops here (move.moved tells a handled key from one
// left to the default processing).
bool CKxGridCtrl::HandleNavigationKey(UINT key, KeyMove& move) {
    move.moved = true;
    switch (key) {
    case VK_TAB:
        if (!UsesSchemeTabs()) {
            move.moved = false;
            return false;
        }
        SwitchSchemeByTab();
        return false;
    case VK_ESCAPE:
        // Going back happens only when there was no sort to clear. After a clear, FinishKeyMove
        // sets the same cell again and repaints its row.
        if (ClearSortState(1)) return true;
        SendFrameCommand(syscmd::kGoBack);
        return false;
    case VK_INSERT:
        SendFrameCommand(syscmd::kSelfSelectToggle);
        return false;
    case VK_PRIOR:
    case VK_NEXT:
        return PageByKey(key, move);
    case VK_END:
    case VK_HOME:
        if (m_paged) {
            OnScrollKey(key);
            return false;
        }
        SendMessage(WM_VSCROLL, key == VK_END ? SB_BOTTOM : SB_TOP);
        move.next.row = key == VK_END ? m_rowCount - 1 : m_fixedRowCount;
        return true;
    case VK_LEFT:
        MoveLeft(move);
        return true;
    case VK_RIGHT:
        MoveRight(move);
        return true;
    case VK_UP:
        if (move.next.row != m_fixedRowCount) {
            move.next.row = std::max(move.next.row - 1, m_fixedRowCount);
            return true;
        }
        if (m_paged) PageAcrossBorder(false);
        return false;
    case VK_DOWN:
        // With 2 blocks of 20 rows the last line of a full page is row 40, and Down there asks
        // PageAcrossBorder for more rows. Elsewhere the step stops at the grid's last row, which
        // matters on a page that is not full.
        if (move.next.row != m_rowBlocks * m_rowsPerBlock) {
            move.next.row = std::min(move.next.row + 1, m_rowCount - 1);
            return true;
        }
        if (m_paged) PageAcrossBorder(true);
        return false;
    case VK_DELETE:
        if (IsCellEditable(m_focusCell.row, m_focusCell.column)) {
            SetItemTextEx(m_focusCell.row, m_focusCell.column, "", kRedrawNow);
            RedrawCell(m_focusCell.row, m_focusCell.column);
            m_flags |= kModified;
        }
        return true;
    case VK_F1:
    case VK_F2:
    case VK_F10:
        RunFunctionKey(key);
        return false;
    default:
        move.moved = false;
        return false;
    }
}

void CKxGridCtrl::SwitchSchemeByTab() {
    const CStockInfo* stock = GetCurrentStock();
    if (!stock || (stock->code.marketType & kMarketClassMask) == kStockMarketClass) {
        SelectColumnScheme(GetDefaultTabHeader().CompareNoCase(kStockScheme) != 0 ? kStockScheme : kFinanceScheme);
    }
    SetFocusCell(m_focusCell.row, m_fixedColumnCount);
}

void CKxGridCtrl::SendFrameCommand(UINT id) {
    if (CKxChildFrame* frame = GetParentChildFrame()) frame->SendMessage(WM_COMMAND, id);
}

bool CKxGridCtrl::PageByKey(UINT key, KeyMove& move) {
    if (m_paged) {
        OnScrollKey(key);
        return false;
    }
    const bool up = key == VK_PRIOR;
    if (up && m_focusCell.row == 0) return false;
    if (!up && m_focusCell.row == m_rowCount - 1) {
        OnKeyDown(VK_HOME, 1, 0);
        return false;
    }
    // SendMessage returns after the scroll has been handled, so the difference between the top
    // rows is the real distance, which can be short near the ends.
    const int top = GetTopLeftNonFixedCell().row;
    SendMessage(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN);
    const int scrolled = GetTopLeftNonFixedCell().row - top;
    // Nothing was left to scroll, so Page Up wraps to the end and Page Down to the start. The
    // nested OnKeyDown finishes that move, hence the false here.
    if (scrolled == 0) {
        const int wrapped = up ? m_fixedRowCount : m_rowCount - 1;
        if (wrapped != m_focusCell.row) DrawRows(nullptr, m_focusCell.row, m_focusCell.row, FALSE, 0);
        OnKeyDown(up ? VK_END : VK_HOME, 1, 0);
        return false;
    }
    // The focus keeps its line on the screen: row 12, with the top going from 5 to 25, becomes 32,
    // capped at the last row.
    move.next.row = std::clamp(move.next.row + scrolled, m_fixedRowCount, m_rowCount - 1);
    move.paged = true;
    return true;
}

void CKxGridCtrl::MoveLeft(KeyMove& move) {
    // A row of a later block goes to the same line of the first block.
    if (m_rowsPerBlock > 0 && move.next.row > m_rowsPerBlock) {
        // With one fixed row and 20 rows per block, row 25 becomes (25 - 1) % 20 + 1 = 5.
        move.next.row = (move.next.row - m_fixedRowCount) % m_rowsPerBlock + m_fixedRowCount;
    }
    const int left = GetTopLeftNonFixedCell().column;
    if (left == m_columnCount - 1) {
        move.scroll |= 4;
    } else {
        // Counts from the leftmost visible column, not from the focus. The column before it is out
        // of view, so FinishKeyMove scrolls to it and each Left brings in one more.
        move.next.column = std::max(left - 1, m_fixedColumnCount);
    }
}

void CKxGridCtrl::MoveRight(KeyMove& move) {
    const GridCellRange visible = GetVisibleCellRange();
    // Steps on from the visible edge: with columns 2 to 6 in view the target is 7, and from a
    // focus already on 7 it is 8.
    const int from = m_focusCell.column == visible.maxColumn + 1 ? m_focusCell.column : visible.maxColumn;
    move.next.column = std::min(from + 1, m_columnCount - 1);
    // IsCellVisible looks only at a column's left edge, so a last column that is cut off would
    // pass as visible; the bit forces the scroll.
    if (visible.maxColumn != visible.minColumn && move.next.column == m_columnCount - 1) move.scroll |= 2;
}

void CKxGridCtrl::FinishKeyMove(UINT key, const KeyMove& move) {
    GridCellId next = move.next;
    if (m_mouseMode == kMouseIdle) {
        m_selection.ForgetPrevious();
        // With Shift held the anchor stays where it was while the focus moves on.
        if (!IsKeyPressed(VK_SHIFT)) m_anchorCell = next;
    } else if (m_mouseMode == kMouseHeaderPressed) {
        next.row = m_focusCell.row;
    }
    const GridCellId old = SetFocusCell(next.row, next.column);
    if (move.scroll || !IsCellVisible(next.row, next.column)) {
        ScrollToCell(next.row, next.column, (move.scroll & 4) ? 1 : -1, (move.scroll & 2) ? 1 : -1);
        if (IsArrowKey(key) && m_hWnd) Invalidate(FALSE);
    }
    if (move.paged) return;
    if (old.row != next.row) DrawRows(nullptr, old.row, old.row, FALSE, 0);
    DrawRows(nullptr, next.row, next.row, TRUE, 0);
}

void CKxGridCtrl::RunFunctionKey(UINT key) {
    CStockInfo* stock = GetCurrentStock();
    PageFrame* frame = GetActiveChildFrame();
    CViewCutPage* view = ViewOfPage(ActivePage(frame));
    if (!stock || !view) return;
    ViewParamBlock block;
    block.Clear();
    if (const PageInfo* page = view->GetPageInfo()) block = *page;
    block.stockCode = stock->code;
    if (key == VK_F1) {
        view->ShowTradeDetails(view, &block);
    } else if (key == VK_F2) {
        view->ShowPriceVolumeTable(view, &block);
    } else {
        view->ShowStockInfo(view);
    }
}

bool CKxGridCtrl::CanPageAcrossBorder() const {
    return m_pagedTotal >= 1 && m_rowsPerBlock >= 1 && m_pages.size() >= 2;
}

void CKxGridCtrl::PageAcrossBorder(bool down) {
    const int total = m_pagedTotal;
    // Read before the shift: it is a row of the whole list, so it stays valid as the starting
    // point while the page ranges change.
    const int focusRow = GetFocusDataRow();
    if (!CanPageAcrossBorder()) return;
    if (down) {
        if (m_currentPage == m_pageCount - 1 && focusRow >= total - 1) return;
        ShiftPagesDown(total);
    } else {
        if (m_currentPage == 0) return;
        ShiftPagesUp(total);
    }
    m_pageCount = static_cast<int>(m_pages.size());
    GoToPage(down ? focusRow + 1 : focusRow - 1, TRUE);
    OnPageChanged();
}

// Every page after the first starts one row later; the first page's
// successor is put back when a row would fall between them.
void CKxGridCtrl::ShiftPagesDown(int total) {
    // With 25 rows and 10 to a page, 0-9, 10-19, 20-24 become 0-9, 11-20, 21-24, and the insertion
    // at the end adds 1-10. The next shift gives 0-9, 2-11, 12-21, 22-24.
    const int capacity = m_rowBlocks * m_rowsPerBlock;
    const int lastRow = total - 1;
    for (std::size_t index = 1; index < m_pages.size(); ++index) {
        PageEntry& entry = m_pages[index];
        if (index + 1 < m_pages.size()) {
            ++entry.first;
            entry.last = std::min(entry.last + 1, lastRow);
            continue;
        }
        ++entry.first;
        // The last page has run out of rows. It is dropped if the page before it reaches the last
        // row, otherwise it takes what that page leaves.
        if (entry.first >= total) {
            const PageEntry& previous = m_pages[index - 1];
            if (previous.last >= lastRow) {
                m_pages.pop_back();
            } else {
                entry = PageEntry{previous.last + 1, lastRow};
            }
        } else if (entry.last - entry.first + 1 > capacity && entry.last + 1 < total) {
            ++entry.last;
            if (entry.last < lastRow) m_pages.push_back(PageEntry{entry.last + 1, lastRow});
        }
        // Stops at the old last page; an entry just appended would otherwise be shifted as well.
        break;
    }
    if (m_pages.size() >= 2 && m_pages[1].first > m_pages[0].last + 1) {
        const PageEntry first = m_pages[0];
        m_pages.insert(m_pages.begin() + 1, PageEntry{first.first + 1, std::min(first.last + 1, lastRow)});
    }
}

// The mirror image: every page after the first starts one row earlier.
void CKxGridCtrl::ShiftPagesUp(int total) {
    const int capacity = m_rowBlocks * m_rowsPerBlock;
    const int lastRow = total - 1;
    for (std::size_t index = 1; index < m_pages.size(); ++index) {
        PageEntry& entry = m_pages[index];
        --entry.first;
        if (index + 1 < m_pages.size()) {
            entry.last = std::min(entry.last - 1, lastRow);
            continue;
        }
        // Moving the start back can make the last page too long: 15-24 becomes 14-24, which is 11
        // rows for a capacity of 10, so row 24 goes to a new page.
        if (entry.last - entry.first + 1 > capacity) {
            --entry.last;
            m_pages.push_back(PageEntry{entry.last + 1, lastRow});
        }
        break;
    }
    // Page 1 has met page 0, as when 1-10 moves back to 0-9, so SetPagedRowCount is called to set
    // the pages up again.
    if (m_pages.size() >= 2 && m_pages[1].first == m_pages[0].first) {
        SetPagedRowCount(total, GetFocusDataRow(), 0);
    }
}

void CKxGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Tab is passed to the editor like other characters unless kWantTab is set. Default() runs in
    // either case.
    const bool ownTab = nChar == '\t' && (m_flags & kWantTab);
    if (!IsKeyPressed(VK_CONTROL) && m_mouseMode == kMouseIdle && !ownTab) {
        OnEditCell(m_focusCell.row, m_focusCell.column, nChar);
    }
    (void)nRepCnt;
    (void)nFlags;
    Default();
}
