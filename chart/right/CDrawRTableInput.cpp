// Keys, wheel, mouse and the order hand-off of a right-hand table.

#include <cmath>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRTable.h"
#include "chart/right/RTableTextDC.h"
#include "formula/CZelMainBase.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyRight = 39;
constexpr UINT kKeyDown = 40;
constexpr int kWheelStep = 120;

// Order kinds by the double click's kind.
BYTE OrderKind(UINT kind) {
    // The answer is one of 0, 1, 4 and 5: kinds 2 and 3 drop by two, 4 stays, and kind 5 shares
    // the value 5 with all the kinds not listed.
    switch (kind) {
        case 2: return 0;
        case 3: return 1;
        case 4: return 4;
        default: return 5;
    }
}

}  // namespace

int CDrawRTable::OnLButtonDown(UINT, int, int) { return 0; }

// A negative answer is the signal for "nothing to do", so Up on row 0 needs no test of its own: it
// gives -1. Left in the first group answers the row itself, which OnCursorKey still takes as a
// handled key.
int CDrawRTable::NextAnchorRow(UINT key, int row) const {
    switch (key) {
        case kKeyLeft:
            if (m_nGroups < 2) return -1;
            return row - m_nRowsPerGroup < 0 ? row : row - m_nRowsPerGroup;
        case kKeyUp: return row - 1;
        case kKeyRight: {
            if (m_nGroups < 2) return -1;
            const int next = row + m_nRowsPerGroup;
            // Right past the last row wraps to the same line of the first group. With 5 rows per
            // group and 12 rows, row 8 gives 13, which is beyond the end and becomes 13 % 5 = 3.
            return next >= m_nRowCount ? next % m_nRowsPerGroup : next;
        }
        case kKeyDown: {
            // Only while more rows follow than the table shows.
            const bool hidden = m_nRowCount - m_nFirstRow > m_nGroups * m_nRowsPerGroup;
            return hidden && row + 1 < m_nRowCount ? row + 1 : -1;
        }
        default: return -1;
    }
}

int CDrawRTable::OnCursorKey(UINT key, int, int, CKxView* view) {
    if (m_cells.empty() || m_nRowCount == 0 || m_nSelRow < 0 || m_nSelColumn < 0) return 0;
    const int row = NextAnchorRow(key, m_nSelRow);
    if (row < 0) return 0;
    // The old cell is named by the selection members, so its repaint has to be asked for before
    // m_nSelRow changes.
    RepaintCell(m_nSelColumn, m_nSelRow, view);
    m_nSelRow = row;
    SetScrollPos(view, m_nSelColumn, m_nSelRow);
    if (CKxView* target = ViewOr(view)) target->RepaintObject(this);
    return 1;
}

void CDrawRTable::EditProperties(int, CKxView* view) {
    CKxView* target = ViewOr(view);
    if (target != nullptr && target->GetSafeHwnd()) ::SendMessage(target->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
}

int CDrawRTable::ScrollByWheel(UINT, short delta, int x, int y) {
    if (!m_rect.PtInRect(CPoint(x, y))) return 0;
    // The division rounds towards zero: -240 gives two Down keys, while 60 gives no step and the
    // wheel message still counts as handled. Steps go through OnCursorKey, so the wheel moves the
    // selection too, and further steps do nothing once NextAnchorRow answers -1.
    const int steps = delta / kWheelStep;
    for (int i = 0; i < std::abs(steps); ++i) OnCursorKey(steps > 0 ? kKeyUp : kKeyDown, 0, 0, m_pView);
    return 1;
}

// The hit area is the rectangle of GetTextRect, not the cell: a right-aligned text answers only
// where it stands, a left-aligned one over the full cell width. The DC must carry the table's
// font, as texts not yet measured are measured here and their sizes kept for painting.
int CDrawRTable::HitTestText(int x, int y, CKxView* view, CString* text) {
    RTableTextDC dc(ViewOr(view), m_pFont);
    int found = -1;
    ForEachVisibleCell([&](int index, const CRect&) {
        const RTableLineDef& def = CellDef(index);
        if (!def.Has(RTableLineDef::kShown) || !GetTextRect(dc.Get(), index).PtInRect(CPoint(x, y))) return true;
        found = index;
        if (text != nullptr) *text = DrawnText(def, m_cells[static_cast<std::size_t>(index)]);
        return false;
    });
    return found;
}

// Only a hit in column 0 selects, and the index is returned plus one so that 0 can mean no hit. In
// a table of 4 columns the first cell of row 3 has index 12 and answers 13.
int CDrawRTable::HitTestHandle(int x, int y, CKxView* view, int selectByIndex, UINT) {
    if (!HasStyle(kStyleSelectable)) return 0;
    RTableTextDC dc(ViewOr(view), m_pFont);
    int found = -1;
    ForEachVisibleCell([&](int index, const CRect&) {
        if (!GetTextRect(dc.Get(), index).PtInRect(CPoint(x, y))) return true;
        found = index;
        return false;
    });
    const CPoint pos = CellIndexToPos(found);
    if (found < 0 || pos.x != 0 || pos.y >= m_nRowCount) return 0;
    if (selectByIndex != 0) {
        SelectCell(found, view);
    } else if (m_nSelColumn != 0 || m_nSelRow != pos.y) {
        // Both cells are repainted, the old one before the members change and the new one after,
        // so that the old frame goes and the new one appears.
        RepaintCell(m_nSelColumn, m_nSelRow, view);
        m_nSelColumn = 0;
        m_nSelRow = pos.y;
        RepaintCell(0, pos.y, view);
    }
    return found + 1;
}

int CDrawRTable::OnMouseMove(UINT, int x, int y) {
    if (HasStyle(kStyleHistory) || m_pView == nullptr) return 0;
    CPoint point(x, y);
    // The mouse comes in device coordinates while HitTestText compares with logical ones.
    m_pView->DPtoLP(&point);
    const int cell = HitTestText(point.x, point.y, m_pView, nullptr);
    if (cell >= 0) {
        // The table is repainted only when the hovered cell changes, not on each mouse move within
        // one cell.
        if (cell != m_nHoverCell) {
            m_nHoverCell = cell;
            RepaintWhole(m_pView);
        }
        ::SetCursor(::LoadCursor(HINSTANCE(), IDC_HAND));
        return 1;
    }
    if (m_nHoverCell >= 0) {
        m_nHoverCell = -1;
        RepaintWhole(m_pView);
    }
    return 0;
}

int CDrawRTable::OnContextMenu(int x, int y) {
    if (HasStyle(kStyleHistory)) return 0;
    // The point is passed on unconverted, so the caller has to give logical coordinates, unlike in
    // OnMouseMove.
    return HitTestText(x, y, m_pView, nullptr) >= 0 ? 1 : 0;
}

int CDrawRTable::OnLButtonDblClk(UINT kind, int x, int y) {
    if (HasStyle(kStyleHistory) || GetStockInfo() == nullptr) return 0;
    CZelMainBase* main = GetMainData(m_pView);
    if (main == nullptr) return 0;
    CString text;
    int cell = -1;
    if (kind >= 2 && kind <= 5) {
        const int selected = m_nSelRow * m_nColumns + m_nSelColumn;
        if (m_nSelRow >= 0 && selected < GetCellCount() && CellDef(selected).Has(RTableLineDef::kShown)) {
            cell = selected;
            text = DrawnText(CellDef(selected), m_cells[static_cast<std::size_t>(selected)]);
        }
    } else {
        cell = HitTestText(x, y, m_pView, &text);
    }
    if (cell < 0) return 0;
    OrderRecord order;
    order.kind = OrderKind(kind);
    order.stock.Copy(GetStockInfo());
    // A descriptor that keeps the prefix can leave a minus in the text, which is a mark of
    // direction here and not part of the price: "-12.50" hands over 12.5. A text that does not
    // start with a number gives 0.
    order.price = static_cast<float>(std::fabs(std::atof(text)));
    // The record lives on this stack frame, so the receiver may use the pointer only until the
    // call returns.
    return main->OnChartCommand(kOrderCommand, &order);
}

void CDrawRTable::RedrawUpdateRect(CKxView* view, CDC* dc) {
    if (m_rcUpdate.IsRectEmpty()) return;
    if (dc != nullptr) {
        // The narrowed clip region must not outlast this call; RestoreDC takes it back. The update
        // rectangle itself is left as it is, and ClearUpdateRect empties it.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&m_rcUpdate);
        Draw(dc, m_rcUpdate);
        dc->RestoreDC(saved);
    } else if (CKxView* target = ViewOr(view)) {
        target->RepaintObject(this);
    }
}
