#pragma once
// The flat push button of the main frame's dialog bars: it lights up under
// the pointer and, made with an indicator menu id (28775 to 28777), drops
// the active page frame's menu of those indicators and hands the chosen
// formula to the frame ("Compile Drag Data" 0x1002), or with 30049 drops
// its instrument menu. Any other id makes a plain button.

#include "platform/afx/CButton.h"

class CFrameWnd;
class CMenu;

class CXPButton : public CButton {
public:
    static constexpr int kFirstIndicatorMenu = 28775;
    static constexpr int kLastIndicatorMenu = 28777;
    static constexpr int kInstrumentMenu = 30049;

    explicit CXPButton(int nMenuId);
    ~CXPButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // Drops the menu at the button's lower-left corner.
    void DropIndicatorMenu(CFrameWnd* pFrame);
    void DropInstrumentMenu(CFrameWnd* pFrame);
    // The menu's choice, or a nonzero result without TPM_RETURNCMD.
    BOOL TrackAtLowerLeft(CMenu& menu, UINT nFlags, CWnd* pOwner);

    int m_nMenuId;
    // The pointer is over the button (told of its leaving).
    BOOL m_bInside = FALSE;
};

// The active page frame of the main window, or null.
CFrameWnd* GetActivePageFrame();
