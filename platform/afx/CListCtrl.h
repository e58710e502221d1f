/*
 * Declares a thin wrapper that adds no data members, so item text, selection, columns and colours
 * live in the window alone and the window must exist before they are asked for. Items and columns
 * are addressed by index, and an index stops being valid for the same item after inserting,
 * deleting or sorting. Where a name has several overloads, the one taking a record is the general
 * form and the looser ones are built on it.
 */
#pragma once
// A list view ("SysListView32" class). Its members only send the control
// its messages. An owner-drawn report (LVS_OWNERDRAWFIXED) draws its rows
// in DrawItem, reached through the parent's reflected WM_DRAWITEM.

#include "platform/afx/CWnd.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"

// Only pointers to these appear below, so declarations are enough; code that uses the returned
// objects must include their headers.
class CEdit;
class CHeaderCtrl;
class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    // LVSIL_ kinds; the previous list.
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    CHeaderCtrl* GetHeaderCtrl() const;
    // The edit over an item's label (LVS_EDITLABELS); null when refused.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;

    int GetItemCount() const;
    BOOL GetItem(LVITEM* pItem) const;
    // The record's mask decides which fields are written, and iItem and iSubItem say where.
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    CString GetItemText(int nItem, int nSubItem) const;
    // Returns the number of characters copied, without the closing null; nLen is the full buffer
    // size.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    // Only the bits asked for in nMask come back.
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    // The check box of LVS_EX_CHECKBOXES (state image 2).
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    // nItem itself is not examined; start with -1. Returns -1 when nothing matches.
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    int GetHotItem() const;
    int SetHotItem(int iIndex);
    // nStart is left out of the search, so the default of -1 covers the list from its first item.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // LVIR_ parts.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    // pFlags may be null when only the index is wanted.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* pInfo);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);
    int GetStringWidth(LPCTSTR lpsz) const;

    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    // The -1 defaults mean "not given": that field is then left out of the request.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // An iCount of -1 asks the header for the count; the array must hold that many entries.
    BOOL GetColumnOrderArray(int* piArray, int iCount = -1);
    BOOL SetColumnOrderArray(int iCount, int* piArray);

    // Owner-drawn rows are drawn here; nothing by default.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // An override that handles further messages should pass the rest on, or DrawItem is no longer
    // reached.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
