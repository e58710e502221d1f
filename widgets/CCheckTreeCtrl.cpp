/*
 * Lets one press or Space check or clear a whole subtree. The press leaves its hit flags in
 * m_nHitFlags, and OnClick reads them when NM_CLICK follows, so both handlers judge by the same
 * hit test.
 */
#include "widgets/CCheckTreeCtrl.h"

#include "platform/afx/MessageMap.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/VirtualKeys.h"

BEGIN_MESSAGE_MAP(CCheckTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT(NM_CLICK, &CCheckTreeCtrl::OnClick)
END_MESSAGE_MAP()

CCheckTreeCtrl::CCheckTreeCtrl() = default;

CCheckTreeCtrl::~CCheckTreeCtrl() = default;

void CCheckTreeCtrl::SetCheckDeep(HTREEITEM hItem, BOOL bCheck) {
    SetCheck(hItem, bCheck);
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child)) SetCheckDeep(child, bCheck);
}

void CCheckTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    const HTREEITEM item = HitTest(point, &m_nHitFlags);
    if (item && (m_nHitFlags & TVHT_ONITEMSTATEICON)) {
        SelectItem(item);
        // The new state comes from the pressed item alone; children that differed from it end up
        // the same as it.
        SetCheckDeep(item, !GetCheck(item));
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CCheckTreeCtrl::OnClick(NMHDR*, LRESULT* pResult) { *pResult = (m_nHitFlags & TVHT_ONITEMSTATEICON) ? 1 : 0; }

void CCheckTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar != VK_SPACE) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Space is kept from the base class, because the tree would toggle the selected box a second
    // time.
    if (const HTREEITEM selected = GetSelectedItem()) SetCheckDeep(selected, !GetCheck(selected));
}
