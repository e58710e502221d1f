#pragma once
// The report list of the program's dialogs. Its one-byte list type,
// set right after the window is made, chooses its images and extended
// styles and how it tells its parent of presses, double clicks,
// selections and keys (WM_USER+10, kListNotify, with the codes below);
// check lists (types 18 and 19) keep each row's check as its image (1
// checked) and report every toggle with "Compile Drag Data"; the rows of
// most types can be dragged out of the list (type 8 reports where to, for
// another window to take).
//
//   m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, rect, this, IDC_LIST);
//   m_list.SetListType(18);

#include <memory>
#include <vector>

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"

struct NameValuePair;

// The message through which the list reports to its parent.
inline constexpr UINT kListNotify = WM_USER + 10;
// Its wParam for a left press (sent before anything else, lParam 0).
inline constexpr WPARAM kListPressNotice = 24;
// Its wParam for a double click of most types.
inline constexpr WPARAM kListDoubleClick = 0x203;

class CZelListCtrlBase : public CListCtrl {
    DECLARE_DYNCREATE(CZelListCtrlBase)
public:
    CZelListCtrlBase();
    ~CZelListCtrlBase() override;

    // Keeps the type; on an existing window also rebuilds the images and
    // replaces the whole extended style.
    void SetListType(BYTE nType);
    BYTE GetListType() const { return m_nListType; }
    // Appends {first-column text, item data} of every checked row (image
    // 1); the array's new size.
    int GetCheckedItems(std::vector<NameValuePair>& items) const;
    // Every row's image set to nImage (1 checked, 0 not), each reported.
    void SetAllChecks(int nImage);

    // The drag of selected rows, run while the left button is held;
    // non-zero treats the drag as a double click.
    virtual int DragLoop(UINT nFlags, CPoint point);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The bitmap of the images of types 21 and 22; 0 for the shared one.
    UINT m_nTypeBitmap = 0;
    BOOL m_bDragEnabled = TRUE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    // Records subclasses attach to rows; the list owns them until its
    // window is destroyed.
    std::vector<std::unique_ptr<CObject>> m_rowRecords;
    BYTE m_nListType = 0;
    CImageList m_imageList;

private:
    bool IsCheckList() const { return m_nListType == 18 || m_nListType == 19; }
    // The row's image flipped (or set to nImage), written back and
    // reported; false when the row cannot be read.
    bool ToggleCheck(int nItem, int nImage = -1);
    // The parent (or for type 17 the grandparent) that hears the reports.
    CWnd* ReportTarget() const;
    void ReportDoubleClick(int nItem);
    bool PassesKeyOn(UINT nChar, UINT nRepCnt, UINT nFlags);
    bool StartsDrag() const;
};
