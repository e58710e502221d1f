#pragma once
// An owner-drawn list whose rows stand for entries of the display
// settings: colours (a swatch that drops down the colour palette), fonts
// (the font dialog), options (a check image or a dialog) and link or
// command rows. An edit writes the settings object and has every window
// re-read its colours and fonts. A page view makes one as a free-floating
// popup from which the user picks an entry; it deletes itself when it
// loses the focus and clears its creator's pointer.

#include <memory>
#include <vector>

#include "platform/afx/CListBox.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CImageList.h"
#include "widgets/PropertyListItem.h"

class CDC;
class CFODropColorPaletteWnd;

class CPropertyListBox : public CListBox {
public:
    // Lists whose empty area is painted in the panel background.
    static constexpr UINT kSettingsListId = 10136;
    static constexpr UINT kLinkListId = 10214;
    // The palette's and the owning page's messages.
    static constexpr UINT kMsgSetColor = 0x7E9;
    static constexpr UINT kMsgSetColor2 = 0x7EC;
    static constexpr UINT kMsgSetColor3 = 0x7ED;
    static constexpr UINT kMsgFreeItems = 0x7EE;
    // Sent to the parent on a selection change (wParam: the row's record).
    static constexpr UINT kMsgSelChanged = 0x7E9;
    // The command a command link passes to the active chart.
    static constexpr UINT kLinkCommand = 30019;

    CPropertyListBox();
    ~CPropertyListBox() override;

    // Copies the record (none gives an empty row) as the row's data;
    // index -1 appends. The row's index.
    int InsertItem(int nIndex, const PropertyListItem* pItem);
    // Deletes the row and its record.
    void DeleteItem(int nIndex);
    // Frees every record; the rows stay, without data, until the caller
    // resets the list.
    void FreeItems();
    // The popup form: a top-level list owned by the parent, which clears
    // *ppOwnerSlot and deletes itself when it loses the focus.
    using CListBox::Create;
    BOOL Create(CPropertyListBox** ppOwnerSlot, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The selected colour row and its colour item take the colour.
    void SetCurrentColor(COLORREF crColor);

    PropertyListItem* GetItemRecord(int nIndex) const;
    CFODropColorPaletteWnd* GetPalette() const { return m_palette.get(); }
    // The swatch or button area at a row's left (link rows: linkWidth).
    CRect GetSwatchRect(CDC* pDC, int nIndex, int nLinkWidth = 0) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

protected:
    void PostNcDestroy() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnSelChange();
    BOOL OnDoubleClick();
    LRESULT OnPaletteColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoreColors(WPARAM wParam, LPARAM lParam);
    LRESULT OnLineStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetColorMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnFreeItemsMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    PropertyListItem* CurrentRecord() const;
    // The current colour row takes the colour; FALSE without a record.
    BOOL ApplyColor(COLORREF crColor, BOOL bColorRowsOnly);
    void RepaintRow(int nIndex);
    void Broadcast();
    BOOL IsEmptyPanel() const;
    void EditFont(PropertyListItem& item);
    void ToggleOption(PropertyListItem& item);
    void EditOptionDialog(PropertyListItem& item);
    void OpenPalette(PropertyListItem& item, const CRect& swatch);
    void DrawSwatch(CDC* pDC, const PropertyListItem& item, CRect swatch);
    BOOL InDialog() const;

    std::vector<std::unique_ptr<PropertyListItem>> m_items;
    CImageList m_checkImages;
    CPropertyListBox** m_ppOwnerSlot = nullptr;
    std::unique_ptr<CFODropColorPaletteWnd> m_palette;
};
