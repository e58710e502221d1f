#pragma once
// A plain tool bar control whose buttons come from a list of command ids
// (button i shows image i of one bitmap strip and carries command i). A
// press on a button sends its command at once, to the program's main
// window unless a subclass sends it elsewhere; its tip is the command
// string's first line. It answers the customise dialog: all buttons may
// come and go, Reset restores the state saved when customising began.
//
//   m_bar.m_commands = {30001, 30002, 30003};
//   m_bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, rect, this, IDC_BAR, IDB_BAR, 16, 15, 23, 22);

#include <vector>

#include "platform/afx/CToolBarCtrl.h"
#include "platform/gdi/CBitmap.h"

class CToolBarCtrlEx : public CToolBarCtrl {
public:
    CToolBarCtrlEx();
    ~CToolBarCtrlEx() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT nBitmapID, int nImageWidth,
                int nImageHeight, int nButtonWidth, int nButtonHeight);

    // The command at a client point, -1 between buttons.
    virtual int HitTest(CPoint point);
    // WM_COMMAND to the main window; 0 without one.
    virtual LRESULT SendCommand(UINT nCommand, LPARAM lParam);

    // Filled by the owner before Create.
    std::vector<UINT> m_commands;

protected:
    virtual BOOL BuildButtons(UINT nBitmapID, int nImageWidth, int nImageHeight, int nButtonWidth, int nButtonHeight);
    // After each button was added; nothing here.
    virtual void OnButtonAdded(UINT nBitmapID, int nIndex, TBBUTTON& button);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnCustomizeHelp(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAdjustEvent(NMHDR* pNMHDR, LRESULT* pResult);
    void OnQueryChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReset(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginAdjust(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    CBitmap m_bitmap;
    std::vector<TBBUTTON> m_buttons;
};
