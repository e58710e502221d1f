#pragma once
// A tree with check boxes (TVS_CHECKBOXES) in which checking an item, by
// a click on its box or by Space, checks or clears its whole subtree,
// collapsed branches too.

#include "platform/afx/CTreeCtrl.h"

class CCheckTreeCtrl : public CTreeCtrl {
public:
    CCheckTreeCtrl();
    ~CCheckTreeCtrl() override;

    // Gives the item and every item below it the check.
    void SetCheckDeep(HTREEITEM hItem, BOOL bCheck);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Keeps the tree from toggling a box the press toggled already.
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nHitFlags = 0;
};
