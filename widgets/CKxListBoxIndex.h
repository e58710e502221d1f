#pragma once
// The titles of information index records in an owner-drawn list box,
// as the information tabs of a page drop them down. A double-clicked
// title tells the tab strip (the list's grandparent) with
// "BCGM_ONCHANGE_ACTIVE_TAB" and has the nearest CIndexListHost above the
// list show the text maximised; Enter and Esc are kept from the dialog.
// The colours and font are the display settings' information ones.

#include <memory>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/afx/CListBox.h"

class CKxListBoxIndex : public CListBox {
    DECLARE_DYNAMIC(CKxListBoxIndex)
public:
    // What "BCGM_ONCHANGE_ACTIVE_TAB" carries in lParam.
    struct TabChange {
        int nTab = -1;
        CWnd* pParent = nullptr;
    };

    CKxListBoxIndex();
    ~CKxListBoxIndex() override;

    // Appends a row of a copy of the 256-byte record.
    void AddItem(const void* pRecord);
    const InfoIndexRecord* GetRecord(int nIndex) const;
    // Empties the list and lets go of the records.
    void ResetContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // The list's own notifications stay with it.
    void OnSelChange();
    void OnDoubleClick();

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<InfoIndexRecord>> m_records;
};
