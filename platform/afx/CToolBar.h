#pragma once
// A control bar made of the tool bar control: buttons whose clicks send
// their commands to the frame (WM_COMMAND from the bar's parent), laid
// out along the edge the bar is aligned to. SetButtons takes command ids,
// ID_SEPARATOR for a separator; the images of the bar's bitmap go to the
// buttons in order. LoadToolBar takes both from a tool bar resource and
// the bitmap of its id.
//
// A control (a combo box...) sits on the bar as a child window over a
// separator made as wide as it (SetButtonInfo with the separator's width
// as image). At idle time the buttons are enabled, checked or shown
// indeterminate by the update handlers of their commands, and the child
// controls by those of their ids. With CBRS_TOOLTIPS a button's tip is
// the text after the "\n" of its command's string (the frame's
// TTN_NEEDTEXT), with CBRS_FLYBY its prompt shows in the status bar.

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

    // The buttons of a tool bar resource (MAKEINTRESOURCE id), with the
    // images of the bitmap of that id; FALSE when either is missing.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(static_cast<WORD>(nIDResource))); }
    // The images of a bitmap resource.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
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
    // The button's style (TBBS_: BTNS_ style in the low byte, TBSTATE_
    // state in the third).
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // Command, style and image of a button; a separator's image is its
    // width.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    int GetCount() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

private:
    TBBUTTON Button(int nIndex) const;
    // Every button ends its row (a column), or none does.
    void WrapButtons(bool bColumn);
    // What the buttons take, laid out in a row or a column.
    SIZE ContentSize(bool bHorz) const;

    bool m_bColumn = false;

    CSize m_sizeImage{16, 15};
};

// GetButtonStyle's bits: a button's style, and its state shifted 16 up.
inline constexpr UINT TBBS_BUTTON = 0x00;
inline constexpr UINT TBBS_SEPARATOR = 0x01;
inline constexpr UINT TBBS_CHECKBOX = 0x02;
inline constexpr UINT TBBS_GROUP = 0x04;
inline constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
inline constexpr UINT TBBS_DROPDOWN = 0x08;
inline constexpr UINT TBBS_CHECKED = 0x01 << 16;
inline constexpr UINT TBBS_PRESSED = 0x02 << 16;
inline constexpr UINT TBBS_DISABLED = 0x04 << 16;
inline constexpr UINT TBBS_HIDDEN = 0x08 << 16;
inline constexpr UINT TBBS_INDETERMINATE = 0x10 << 16;
inline constexpr UINT TBBS_WRAPPED = 0x20 << 16;
