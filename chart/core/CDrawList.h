#pragma once
// A grid of text items drawn as one chart object: a current cell marked
// by an icon or a red frame, optional multiple selection, the arrow keys
// moving the current cell with wrapping, and the mouse picking an item.
// The main-menu page shows its entries in one.

#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "platform/base/CPoint.h"
#include "platform/base/CString.h"

class CFont;
class FontItem;

class CDrawList : public CKxDrawObj {
    DECLARE_DYNCREATE(CDrawList)
public:
    // List style bits, ORed into the object's style word.
    static constexpr DWORD kStyleMarker = 0x100;
    static constexpr DWORD kStyleChequered = 0x200;
    static constexpr DWORD kStyleFitWidth = 0x400;
    static constexpr DWORD kStyleMultiSelect = 0x800;
    static constexpr DWORD kStyleByColumn = 0x1000;
    static constexpr DWORD kStyleCentred = 0x2000;
    static constexpr DWORD kStyleMiddle = 0x4000;
    static constexpr DWORD kStyleTallRows = 0x8000;
    // The program's cursor over the list and its marker icon.
    static constexpr UINT kListCursor = 28550;
    static constexpr UINT kMarkerIcon = 28603;

    CDrawList() = default;
    // Columns or rows of 0 or less are derived from the item count; with
    // neither given the list has one column.
    CDrawList(const RECT& rect, int columns, int rows, FontItem* font, COLORREF* textColour, DWORD style);
    ~CDrawList() override;

    BOOL IsKindOfClass() const override;
    HCURSOR GetHandleCursor(int handle) const override;
    void Draw(CDC* dc, const RECT& clip) override;
    // Lays the grid out for the size, tells the view its new extent and
    // repaints.
    void SetSize(CSize size, CKxView* view) override;
    // The item whose text holds the point, as index + 1 (0: none). A press
    // selects it; a hover makes it the current item.
    int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0) override;
    // With both given, Enter goes to the view's window.
    void EditProperties(int handle, CKxView* view) override;
    // The arrows move the current cell, wrapping at the ends; Enter toggles
    // the current item and Alt+C empties the selection in multiple
    // selection. 1 when taken.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;

    // Appends the texts, measures them and lays the list out (again
    // without the scroll-bar room the view's content lacks). The count.
    int SetItems(const std::vector<CString>& texts, CKxView* view);
    // False for a negative cell.
    BOOL GetCellRect(int column, int row, RECT* out) const;
    // (-1, -1) outside 0..count; the count gives the cell after the last.
    CPoint IndexToCell(int index) const;
    int CellToIndex(int column, int row) const;
    // -1 in multiple selection.
    int GetCurrentIndex() const;
    int FindSelected(int index) const;
    // The text's extent placed in the cell rectangle.
    void GetTextRect(RECT* rect, int index, CDC* dc) const;
    // -1 outside the items; else the item becomes current (and toggles
    // in multiple selection). The index.
    int SelectItem(int index, CKxView* view);
    void ClearSelection(CKxView* view);

    int GetItemCount() const { return static_cast<int>(m_texts.size()); }
    const CString& GetItemText(int index) const { return m_texts.at(static_cast<std::size_t>(index)); }
    const std::vector<UINT>& GetSelection() const { return m_selection; }
    CPoint GetCurrentCell() const { return CPoint(m_nCurrentColumn, m_nCurrentRow); }
    // The effective grid.
    int ColumnCount() const;
    int RowCount() const;
    CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }

private:
    void Layout(int width, int height);
    void RepaintCurrentCell(CKxView* view);
    void RepaintCell(CPoint cell, CKxView* view);
    void MoveCurrent(UINT key, CPoint last);
    CFont* Font() const;

    std::vector<CString> m_texts;
    std::vector<UINT> m_selection;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nMinCellWidth = 0;
    int m_nMinCellHeight = 0;
    int m_nCurrentColumn = -1;
    int m_nCurrentRow = 0;
    int m_nTextOffsetY = 0;
    int m_nTextOffsetX = 0;
    int m_nIconWidth = 0;
    HICON m_hMarker;
    FontItem* m_pFont = nullptr;
    COLORREF* m_pTextColour = nullptr;
    COLORREF* m_pAltTextColour = nullptr;
    COLORREF* m_pSelectedTextColour = nullptr;
    COLORREF* m_pSelectedBackColour = nullptr;
};
