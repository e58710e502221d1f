/*
 * Lays texts out in a grid of equal cells, draws them and lets the mouse and the keys pick one.
 * SetItems measures the texts, and Layout turns the measurements and the list's size into a cell
 * size. GetCellRect and GetTextRect then place an item for Draw and HitTestHandle alike, so what
 * is drawn and what can be hit agree. The mouse and the keys share one current cell, and multiple
 * selection keeps its own list of item indexes beside it.
 */
#include "chart/core/CDrawList.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "chart/core/CKxView.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNCREATE(CDrawList, CKxDrawObj)

namespace {

// The settings' colour items of the alternate text, the selected text and
// the selected background, the ones up to the background item.
constexpr int kAltTextColourItem = 2;
constexpr int kSelectedTextColourItem = 3;
constexpr int kSelectedBackColourItem = 4;
// The top of the first row lies below the list's top.
constexpr int kListTopGap = 10;
constexpr int kTallRowExtra = 4;
constexpr UINT kClearSelectionKey = 'C';
constexpr UINT kClearSelectionChar = 'c';

// Hands out the address of the setting, not a copy, so Draw picks up a changed colour. The setting
// must therefore stay in place while the list draws; for a null Draw has a default.
COLORREF* SettingsColour(int id) {
    ColorItem* item = GetPublicData()->GetColorItem(id);
    return item != nullptr ? &item->colour : nullptr;
}

// A device context measuring in the view's logical units: the view's
// window when it has one, else a memory context.
class MeasuringDC {
public:
    explicit MeasuringDC(CKxView* view) {
        CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
        if (window != nullptr) {
            client_ = std::make_unique<CClientDC>(window);
            view->PrepareDC(client_.get());
        } else {
            memory_.CreateCompatibleDC(nullptr);
        }
    }
    CDC& Get() { return client_ ? *client_ : memory_; }

private:
    std::unique_ptr<CClientDC> client_;
    CDC memory_;
};

}  // namespace

// Sizes are estimates from the font's nominal height until SetItems measures real texts. A 300 by
// 200 rectangle with 3 columns, 5 rows and font height 16 gives cells 100 wide and max(200 / 5,
// 18) = 40 high; kStyleMiddle then lowers the text by (40 - 18) / 2 = 11.
CDrawList::CDrawList(const RECT& rect, int columns, int rows, FontItem* font, COLORREF* textColour, DWORD style)
    : CKxDrawObj(rect), m_nColumns(columns), m_nRows(rows), m_pFont(font), m_pTextColour(textColour) {
    AddStyle(style);
    if (m_nColumns < 1 && m_nRows < 1) m_nColumns = 1;
    int fontHeight = 0;
    if (CFont* own = Font()) {
        LOGFONT description{};
        own->GetLogFont(&description);
        fontHeight = std::abs(static_cast<int>(description.lfHeight));
    }
    const CRect area(rect);
    m_nCellWidth = m_nColumns < 1 ? area.Width() : area.Width() / m_nColumns;
    m_nMinCellWidth = m_nCellWidth;
    m_nMinCellHeight = fontHeight + 2;
    m_nCellHeight = m_nRows < 1 ? m_nMinCellHeight : std::max(area.Height() / m_nRows, m_nMinCellHeight);
    if (HasStyle(kStyleTallRows)) m_nCellHeight = fontHeight + 6;
    if (HasStyle(kStyleMiddle)) m_nTextOffsetY = (m_nCellHeight - m_nMinCellHeight) / 2;
    m_pAltTextColour = SettingsColour(kAltTextColourItem);
    m_pSelectedTextColour = SettingsColour(kSelectedTextColourItem);
    m_pSelectedBackColour = SettingsColour(kSelectedBackColourItem);
    if (HasStyle(kStyleMarker)) m_hMarker = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kMarkerIcon));
    m_nIconWidth = ::GetSystemMetrics(SM_CXICON);
    if (m_hMarker) m_nTextOffsetX += m_nIconWidth;
}

CDrawList::~CDrawList() = default;

BOOL CDrawList::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawList)); }

HCURSOR CDrawList::GetHandleCursor(int) const {
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kListCursor));
}

CFont* CDrawList::Font() const { return m_pFont != nullptr ? m_pFont->GetFont() : nullptr; }

// Taking 1 off before dividing keeps a full last column from adding an empty one: with 4 rows, 8
// items give 7 / 4 + 1 = 2 columns and 9 give 3.
int CDrawList::ColumnCount() const {
    if (m_nColumns > 0) return m_nColumns;
    return m_nRows > 0 ? (GetItemCount() - 1) / m_nRows + 1 : 1;
}

int CDrawList::RowCount() const {
    if (m_nRows > 0) return m_nRows;
    return (GetItemCount() - 1) / ColumnCount() + 1;
}

// Appending keeps the indexes in m_selection valid. The widest text is sought anew over old and
// new items, and the current cell returns to the first.
int CDrawList::SetItems(const std::vector<CString>& texts, CKxView* view) {
    m_texts.insert(m_texts.end(), texts.begin(), texts.end());
    {
        MeasuringDC measuring(view);
        CDC& dc = measuring.Get();
        CFont* old = Font() != nullptr ? dc.SelectObject(Font()) : nullptr;
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        m_nMinCellHeight = metrics.tmHeight + metrics.tmExternalLeading;
        m_nMinCellWidth = 0;
        for (const CString& text : m_texts) m_nMinCellWidth = std::max<int>(m_nMinCellWidth, dc.GetTextExtent(text).cx);
        // The old font goes back before the block ends, and the measuring context is gone before
        // the view is asked to repaint.
        if (old != nullptr) dc.SelectObject(old);
    }
    Layout(m_rect.Width(), m_rect.Height());
    m_rcUpdate = m_rect;
    m_nCurrentColumn = 0;
    m_nCurrentRow = 0;
    if (view == nullptr) return GetItemCount();
    // Room for the scroll bar the view's content will show.
    CRect content;
    view->GetViewRect(&content);
    int width = m_rect.Width();
    int height = m_rect.Height();
    // The subtractions are crossed: a view narrower than the list needs a horizontal bar, which
    // costs height, and a lower one needs a vertical bar, which costs width.
    const bool narrower = content.Width() < width;
    const bool lower = content.Height() < height;
    if (narrower) height -= ::GetSystemMetrics(SM_CYHSCROLL);
    if (lower) width -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (narrower || lower) SetSize(CSize(width, height), view);
    return GetItemCount();
}

// Rebuilds m_rect from whole cells, so it can differ from the size asked for: width 100 over 3
// columns gives cells of 33 and a list 99 wide, while a widest text of 50 forces 150. The minimum
// cell sizes must be current before this runs.
void CDrawList::Layout(int width, int height) {
    const int columns = ColumnCount();
    const int rows = RowCount();
    m_nCellHeight = height / rows;
    m_nCellWidth = HasStyle(kStyleFitWidth) ? m_nMinCellWidth : std::max(width / columns, m_nMinCellWidth);
    m_rect.right = m_rect.left + columns * m_nCellWidth;
    m_nCellHeight = HasStyle(kStyleTallRows) ? m_nMinCellHeight + kTallRowExtra
                                              : std::max(m_nCellHeight, m_nMinCellHeight);
    m_rect.bottom = m_rect.top + rows * m_nCellHeight;
    m_nTextOffsetY = HasStyle(kStyleMiddle) ? (m_nCellHeight - m_nMinCellHeight) / 2 : 0;
    // The offset comes from the widest text and serves every item, so the texts of a column are
    // centred as a block and keep a common left edge.
    m_nTextOffsetX = HasStyle(kStyleCentred) ? (m_nCellWidth - m_nMinCellWidth) / 2 : 0;
}

void CDrawList::SetSize(CSize size, CKxView* view) {
    Layout(size.cx, size.cy);
    m_rcUpdate = m_rect;
    if (view == nullptr) return;
    view->OnViewSize(m_rect.Width(), m_rect.Height());
    view->RepaintObject(this);
}

BOOL CDrawList::GetCellRect(int column, int row, RECT* out) const {
    if (column < 0 || row < 0) return FALSE;
    out->left = m_rect.left + column * m_nCellWidth;
    out->right = out->left + m_nCellWidth;
    out->top = m_rect.top + row * m_nCellHeight + kListTopGap;
    out->bottom = out->top + m_nCellHeight;
    // Widens the cell by what the text offset lacks for the icon. With offset 10 and icon width 32
    // the left edge moves out by 22; GetTextRect then adds 32, so the text still starts 10 inside
    // the plain cell.
    if (HasStyle(kStyleMarker) && m_nTextOffsetX < m_nIconWidth) out->left -= m_nIconWidth - m_nTextOffsetX;
    return TRUE;
}

// With 4 rows, by column, index 6 is column 1, row 2; with 3 columns, by row, it is column 0, row
// 2. The count itself is accepted because OnCursorKey needs the first free cell.
CPoint CDrawList::IndexToCell(int index) const {
    if (index < 0 || index > GetItemCount()) return CPoint(-1, -1);
    if (HasStyle(kStyleByColumn)) return CPoint(index / RowCount(), index % RowCount());
    return CPoint(index % ColumnCount(), index / ColumnCount());
}

// Undoes IndexToCell but does not check against the item count; MoveCurrent compares the result
// with the count to notice an empty cell.
int CDrawList::CellToIndex(int column, int row) const {
    if (column < 0 || row < 0) return -1;
    return HasStyle(kStyleByColumn) ? row + column * RowCount() : column + row * ColumnCount();
}

int CDrawList::GetCurrentIndex() const {
    return HasStyle(kStyleMultiSelect) ? -1 : CellToIndex(m_nCurrentColumn, m_nCurrentRow);
}

// In multiple selection the result is a position in m_selection, by which SelectItem erases, not
// an item index.
int CDrawList::FindSelected(int index) const {
    if (!HasStyle(kStyleMultiSelect)) return index == GetCurrentIndex() ? index : -1;
    const auto found = std::find(m_selection.begin(), m_selection.end(), static_cast<UINT>(index));
    return found == m_selection.end() ? -1 : static_cast<int>(found - m_selection.begin());
}

// Takes the cell's rectangle and leaves the text's, which may reach past the cell when the text is
// long. The context must already hold the list's font, and an index outside the items throws.
void CDrawList::GetTextRect(RECT* rect, int index, CDC* dc) const {
    const CSize extent = dc->GetTextExtent(m_texts.at(static_cast<std::size_t>(index)));
    rect->left += HasStyle(kStyleMarker) ? std::max(m_nTextOffsetX, m_nIconWidth) : m_nTextOffsetX;
    rect->right = rect->left + extent.cx;
    rect->top += m_nTextOffsetY;
    rect->bottom = rect->top + extent.cy;
}

void CDrawList::RepaintCell(CPoint cell, CKxView* view) {
    CRect rect;
    if (view == nullptr || !GetCellRect(cell.x, cell.y, &rect)) return;
    m_rcUpdate = rect;
    view->RepaintObject(this);
}

void CDrawList::RepaintCurrentCell(CKxView* view) { RepaintCell(GetCurrentCell(), view); }

int CDrawList::SelectItem(int index, CKxView* view) {
    if (index < 0 || index >= GetItemCount()) return -1;
    if (HasStyle(kStyleMultiSelect)) {
        const int position = FindSelected(index);
        if (position >= 0) {
            m_selection.erase(m_selection.begin() + position);
        } else {
            m_selection.push_back(static_cast<UINT>(index));
        }
    }
    // RepaintCurrentCell works from the current cell, so the old one must be reported before the
    // move and the new one after it.
    RepaintCurrentCell(view);
    const CPoint cell = IndexToCell(index);
    m_nCurrentColumn = cell.x;
    m_nCurrentRow = cell.y;
    RepaintCurrentCell(view);
    return index;
}

void CDrawList::ClearSelection(CKxView* view) {
    m_selection.clear();
    if (view == nullptr) return;
    CRect whole;
    view->GetViewRect(&whole);
    m_rcUpdate = whole;
    view->RepaintObject(this);
}

// Tests the text rectangles, not the cells, so blank space beside a text is a miss. The first
// match ends the search.
int CDrawList::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT) {
    int hit = -1;
    {
        MeasuringDC measuring(view);
        CDC& dc = measuring.Get();
        CFont* old = Font() != nullptr ? dc.SelectObject(Font()) : nullptr;
        for (int index = 0; index < GetItemCount() && hit < 0; ++index) {
            const CPoint cell = IndexToCell(index);
            CRect rect;
            GetCellRect(cell.x, cell.y, &rect);
            GetTextRect(&rect, index, &dc);
            if (rect.PtInRect(CPoint(x, y))) hit = index;
        }
        if (old != nullptr) dc.SelectObject(old);
    }
    if (hit < 0) return 0;
    if (pressed) {
        SelectItem(hit, view);
    } else if (hit != CellToIndex(m_nCurrentColumn, m_nCurrentRow)) {
        // A hover leaves m_selection alone. The test above uses CellToIndex because
        // GetCurrentIndex gives -1 in multiple selection.
        RepaintCurrentCell(view);
        const CPoint cell = IndexToCell(hit);
        m_nCurrentColumn = cell.x;
        m_nCurrentRow = cell.y;
        RepaintCurrentCell(view);
    }
    return hit + 1;
}

void CDrawList::EditProperties(int handle, CKxView* view) {
    if (handle == 0 || view == nullptr) return;
    if (HWND window = view->GetSafeHwnd()) ::SendMessage(window, WM_KEYDOWN, VK_RETURN, 0);
}

// Here last is the first cell after the items. With 7 items in 3 columns it is column 1, row 2:
// left from column 0 of row 2 wraps to the empty column 2 and is pulled back to 0, and up from
// column 2 of row 0 wraps to row 2 and is pulled back to 1. Right and down return to 0 on reaching
// an empty cell.
void CDrawList::MoveCurrent(UINT key, CPoint last) {
    const int columns = ColumnCount();
    const int rows = RowCount();
    int& column = m_nCurrentColumn;
    int& row = m_nCurrentRow;
    switch (key) {
    case VK_LEFT:
        if (--column < 0) column = columns - 1;
        if (row >= last.y && column >= last.x) column = std::max(last.x - 1, 0);
        break;
    case VK_UP:
        if (--row < 0) row = rows - 1;
        if (column >= last.x && row >= last.y) row = std::max(last.y - 1, 0);
        break;
    case VK_RIGHT:
        if (++column > columns - 1 || CellToIndex(column, row) >= GetItemCount()) column = 0;
        break;
    case VK_DOWN:
        if (++row > rows - 1 || CellToIndex(column, row) >= GetItemCount()) row = 0;
        break;
    default: break;
    }
}

int CDrawList::OnCursorKey(UINT key, int, int, CKxView* view) {
    RepaintCurrentCell(view);
    if (m_texts.empty()) return 0;
    const CPoint last = IndexToCell(GetItemCount());
    switch (key) {
    case VK_RETURN:
        // In single selection Enter is reported as not taken, leaving it to the caller.
        if (!HasStyle(kStyleMultiSelect)) return 0;
        SelectItem(CellToIndex(m_nCurrentColumn, m_nCurrentRow), view);
        return 1;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        MoveCurrent(key, last);
        RepaintCurrentCell(view);
        return 1;
    case kClearSelectionKey:
    case kClearSelectionChar:
        // GetKeyState is negative while the key is down, so C without Alt is not taken.
        if (!HasStyle(kStyleMultiSelect) || ::GetKeyState(VK_MENU) >= 0) return 0;
        ClearSelection(view);
        return 1;
    default: return 0;
    }
}

void CDrawList::Draw(CDC* dc, const RECT& clip) {
    CFont* oldFont = Font() != nullptr ? dc->SelectObject(Font()) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF normal = m_pTextColour != nullptr ? *m_pTextColour : RGB(255, 255, 255);
    const COLORREF oldColour = dc->SetTextColor(normal);
    CBrush selectedBack(m_pSelectedBackColour != nullptr ? *m_pSelectedBackColour : RGB(0, 0, 0));
    const CPoint current = GetCurrentCell();
    for (int index = 0; index < GetItemCount(); ++index) {
        const CPoint cell = IndexToCell(index);
        CRect text;
        GetCellRect(cell.x, cell.y, &text);
        GetTextRect(&text, index, dc);
        if (!CRect().IntersectRect(&text, &clip)) continue;
        if (HasStyle(kStyleChequered)) {
            // Cells whose column and row are both even or both odd take the alternate colour: (0,
            // 0) and (1, 1) do, (1, 0) does not.
            const bool alternate = (cell.x % 2) == (cell.y % 2);
            dc->SetTextColor(alternate && m_pAltTextColour != nullptr ? *m_pAltTextColour : normal);
        }
        const CString& item = m_texts[static_cast<std::size_t>(index)];
        if (HasStyle(kStyleMultiSelect) && FindSelected(index) >= 0) {
            // The former colour is kept and put back because a list without kStyleChequered sets
            // its text colour just once, before the loop.
            const COLORREF before =
                dc->SetTextColor(m_pSelectedTextColour != nullptr ? *m_pSelectedTextColour : normal);
            dc->FillRect(&text, &selectedBack);
            dc->DrawText(item, &text, DT_SINGLELINE);
            dc->SetTextColor(before);
        } else {
            dc->DrawText(item, &text, DT_SINGLELINE);
        }
        if (cell != current) continue;
        if (m_hMarker) {
            dc->DrawIcon(text.left - m_nIconWidth, text.top, m_hMarker);
            continue;
        }
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* oldPen = dc->SelectObject(&red);
        // The null brush keeps the frame from filling over the text just drawn.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(text.left - 1, text.top - 1, text.right + 1, text.bottom + 1);
        // The pen must leave the context before it is destroyed at the end of this pass.
        dc->SelectObject(oldPen);
        if (oldBrush != nullptr) dc->SelectObject(oldBrush);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}
