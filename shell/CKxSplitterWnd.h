#pragma once
// The terminal's splitter: the framework splitter with one-pixel bars in
// the settings' colours and one of five styles that decide how it draws,
// where the keys typed in it go and how it lays out.
//
//   1  bars in the settings' bar colour
//   2  as 1, repainted when it loses the focus (the default)
//   3  keys and characters go to the active page view, the right button
//      opens the split view's menu, page views let go of their chart part
//      before the panes go
//   4  as 3, bars in the colour given with the style (the settings' border
//      colour when the gap is 3); releasing a bar sets the right-bar chart
//      flag when the second column has room
//   5  as 3, bar widths from the settings; panes keep their proportions
//      when the page's "自动缩放" is set
//
// Mouse moves and presses are ignored while the active page frame is
// busy. A window that gets a key tells its splitter with "ZEL_PARENT_MSG"
// (wParam the window, lParam its key's MSG): Tab and Shift+Tab, the
// arrows (with Shift in a page view) move the page's focus between the
// panes, wrapping at the ends; what the splitter does not take goes on
// to its parent.

#include "platform/afx/CSplitterWnd.h"
#include "platform/base/CRect.h"

class PageFrame;

class CKxSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(CKxSplitterWnd)
public:
    CKxSplitterWnd();

    // The style (1-5) and, when given, the colour of style 4; the third
    // argument has no effect. Style 5 takes its bar widths and gaps from
    // the settings.
    void SetSplitterStyle(int style, COLORREF* colour = nullptr, int unused = 0);
    int GetSplitterStyle() const { return m_nStyle; }
    // The share of the first pane, kept with the page layout.
    void SetSplitRatio(float ratio) { m_fRatio = ratio; }
    float* GetSplitRatio() { return &m_fRatio; }
    // Puts the new window in place of a view pane: 1 when the old window
    // is one (the new one takes its parent and id), else 0.
    int ReplacePane(CWnd* pOldPane, CWnd* pNewPane);

    // The settings' splitter width (at least 1), that of style 5.
    static int GetSettingsSplitterWidth();
    static void SetSettingsSplitterWidth(int width);

    // With a border on the view; without a context the view gets
    // WM_INITIALUPDATE.
    BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) override;
    // Proportional in style 5 with "自动缩放", else the framework's.
    void RecalcLayout() override;
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

    // Lays out after a size change: nothing and 0 in style 5, else the
    // layout and 1. The argument is for subclasses.
    virtual int LayoutIfNeeded(int keepSizes);
    // After a bar was dragged; nothing here.
    virtual void UpdateRatio() {}

protected:
    // The active page frame exists and is busy.
    static bool PageBusy();
    // Hands the key or character to the active page view (styles 3-5).
    bool SendToPageView(UINT message, UINT nChar);
    // The pane that "ZEL_PARENT_MSG" moves the focus to, or nothing.
    LRESULT MoveFocus(PageFrame* frame, CWnd* focus, CWnd* keyWnd, UINT vk);
    // Scales the first row and column to the new client size.
    void ScaleToClient(const CRect& client);
    bool KeepsProportions() const;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnParentMsg(WPARAM wParam, LPARAM lParam);

    BYTE m_bKeyTracking = 0;
    COLORREF* m_pBarColor = nullptr;
    int m_nStyle = 2;
    CRect m_rectLastLayout;
    float m_fRatio = 0.5f;

    DECLARE_MESSAGE_MAP()
};
