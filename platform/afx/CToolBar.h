#pragma once
// A control bar made of the tool bar control: buttons whose clicks send
// their commands to the frame (WM_COMMAND from the bar's parent), laid
// out along the edge the bar is aligned to. SetButtons takes command ids,
// ID_SEPARATOR for a separator; the images of the bar's bitmap go to the
// buttons in order.

#include "platform/afx/CControlBar.h"
#include "platform/afx/CommandIds.h"

struct TBBUTTON;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();

    // dwCtrlStyle: TBSTYLE_ styles of the control; dwStyle: window and
    // CBRS_ styles.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // The images of the bitmap, cut at the image size, become the images
    // of the buttons in order.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The buttons anew; FALSE when lpIDArray is null or the control
    // refuses a button.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    int GetCount() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

private:
    TBBUTTON Button(int nIndex) const;

    CSize m_sizeImage{16, 15};
};
