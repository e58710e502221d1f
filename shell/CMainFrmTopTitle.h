#pragma once
// The top title bar of the main frame: a background picture and three
// groups of picture buttons (left, middle, right) from
// "TopTitleButton.cfg", which run commands, market menus,
// information-tree items or links. Links (buttons of flag 0x80, and
// "HTML_MSG_CLICKURL" from elsewhere) hand an address to the active page
// or to the desktop's opener.

#include "platform/base/CString.h"
#include "shell/TitleButtonGroup.h"
#include "widgets/CDialogBarBase.h"

struct HtmlLinkRecord;

class CMainFrmTopTitle : public CDialogBarBase {
    DECLARE_DYNAMIC(CMainFrmTopTitle)
public:
    static constexpr UINT kTemplate = 30883;
    static constexpr int kTitleBarMode = 0;
    static constexpr int kHypertextMode = 1;

    // Mode 1, the status bar's hypertext area, shows a web page, which
    // this program does not have yet: it paints nothing.
    explicit CMainFrmTopTitle(int nMode);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    TitleButtonGroup& LeftGroup() { return m_left; }
    TitleButtonGroup& MiddleGroup() { return m_middle; }
    TitleButtonGroup& RightGroup() { return m_right; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RunLinkAction(const HtmlLinkRecord& record);

    int m_nMode;
    TitleButtonGroup m_left;
    TitleButtonGroup m_middle;
    TitleButtonGroup m_right;
};

// "%username%" and "%password%" replaced by the current login's.
CString SubstituteLoginTexts(CString address);
