#pragma once
// A list box whose items each carry a check box in front of their text.
// The list must be owner-drawn fixed with strings; a click on an item's
// box or the space bar on the focused item turns its check over. The check
// state is the item's data, so callers keep no data of their own on it.

#include "platform/afx/CListBox.h"

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;

    // 1 checked, 0 not.
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    void ToggleCheck(int nIndex);
};
