#pragma once
// An owner-drawn combo box that shows line widths, colours or pen styles
// as pictures, each item optionally named. The owner picks the mode, then
// adds the items; the combo keeps a copy of each item's record.

#include <cstdint>

#include "platform/afx/CComboBox.h"
#include "widgets/LineComboItem.h"

class CDC;

class CLineColorCombo : public CComboBox {
public:
    enum Mode { kWidths = 0, kColours = 1, kPenStyles = 2 };
    // The frame round the selected item.
    static constexpr COLORREF kSelectionFrame = 0xFA7D00;
    // The widest line of the width list.
    static constexpr int kWidestLine = 7;

    CLineColorCombo() = default;

    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }

    // Appends a copy of the record; the item's index.
    int AddItem(const LineComboItem& item);
    // The standard lists: widths 1 to 7, the sixteen named colours, and
    // the pen styles solid, dotted, dashed, dash-dot and dash-dot-dot.
    void AddWidthItems();
    void AddColourItems();
    void AddPenStyleItems();

    // Selects the first item with the record's value (or with the object)
    // and answers its index; with none the selection is cleared and -1
    // answered.
    int SelectByValue(const LineComboItem& item);
    int SelectByObject(const void* object);
    // The record of an item, null for an index without one.
    const LineComboItem* GetItemRecord(int nIndex) const;
    // The selected item's value; false without a selection.
    bool GetSelectedValue(std::int32_t& value) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

private:
    // Selects the first item the test accepts.
    template <typename Match>
    int SelectFirst(Match match);
    void DrawPicture(CDC& dc, const CRect& row, int pictureWidth, std::int32_t value) const;
    void DrawName(CDC& dc, const CRect& row, const char* text);

    int m_nMode = kWidths;
};
