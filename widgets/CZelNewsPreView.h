#pragma once
// The print preview of the program's pages and grids, shown in a frame of
// its own (CZelPrintWnd). Its tool bar (dialog bar 26100) pages, zooms,
// prints and closes, and takes the left and top margins and a print title
// into the print layout (GetDrawSettings) as they are typed, the pages
// drawn again at once. The title starts empty each time a preview opens.

#include "platform/afx/CPreviewView.h"

class CDialogBar;
class CCmdUI;

class CZelNewsPreView : public CPreviewView {
    DECLARE_DYNCREATE(CZelNewsPreView)
public:
    static constexpr UINT kToolBarTemplate = 26100;

    CZelNewsPreView();

    // Set before the view is made: FALSE leaves the margin and title edits
    // disabled.
    void SetMarginsEditable(BOOL bEditable) { m_bMarginsEditable = bEditable; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLayoutEdit(UINT nID);
    void OnClose();
    void OnPrint();
    void OnUpdateNumPage(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void CreateLayoutBar();

    BOOL m_bMarginsEditable = TRUE;
};
