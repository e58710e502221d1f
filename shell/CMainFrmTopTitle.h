#pragma once
// The top title bar of the main frame: a background picture and three
// groups of picture buttons (left, middle, right) from
// "TopTitleButton.cfg", which run commands, market menus,
// information-tree items or links. Links (buttons of flag 0x80, and
// "HTML_MSG_CLICKURL" from elsewhere) hand an address to the active page
// or to the desktop's opener. Between the middle and the right group it
// embeds a web page (a window of its role's class, made by the
// information layer) when "WebButton"/"Url" names one. The status bar
// makes one by class name as its hypertext area, a web page filling the
// bar that shows information pages.

#include "platform/base/CString.h"
#include "shell/HypertextArea.h"
#include "shell/TitleButtonGroup.h"
#include "widgets/CDialogBarBase.h"

class CZelBaseDialog;
struct HtmlLinkRecord;

class CMainFrmTopTitle : public CDialogBarBase, public HypertextArea {
    DECLARE_DYNCREATE(CMainFrmTopTitle)
public:
    static constexpr UINT kTemplate = 30883;
    static constexpr int kTitleBarMode = 0;
    static constexpr int kHypertextMode = 1;

    // The hypertext area.
    CMainFrmTopTitle() : CMainFrmTopTitle(kHypertextMode) {}
    explicit CMainFrmTopTitle(int nMode);

    // The hypertext area's address template, and the address its web page
    // is to show.
    void SetAddressTemplate(LPCTSTR addressTemplate) override { m_strAddress = addressTemplate; }
    void ShowAddress(LPCTSTR address) override { SetInfoSiteText(address); }
    // The web page, when there is one, shows the address.
    void SetInfoSiteText(const CString& address);
    const CString& GetAddress() const { return m_strAddress; }
    const CString& GetSiteText() const { return m_strSiteText; }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Buttons, a web page or a background picture: a title bar without any
    // of them would only be an empty strip.
    bool HasContent() const;

    TitleButtonGroup& LeftGroup() { return m_left; }
    TitleButtonGroup& MiddleGroup() { return m_middle; }
    TitleButtonGroup& RightGroup() { return m_right; }
    // The embedded web page, or null.
    CZelBaseDialog* GetWebPage() const { return m_pWebPage; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    // The border strip the bar style leaves below the client area takes the
    // face (no edge), so no stale pixels show there after the bar moves.
    void OnNcPaint() { CControlBar::OnNcPaint(); }
    void DrawBorders(CDC* pDC, CRect& rect) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RunLinkAction(const HtmlLinkRecord& record);
    // Shows the address in the web page, made first when there is none.
    void OpenWebPage(const CString& address);
    void PlaceHypertextPage();

    int m_nMode;
    CString m_strAddress;
    CString m_strSiteText;
    TitleButtonGroup m_left;
    TitleButtonGroup m_middle;
    TitleButtonGroup m_right;
    CZelBaseDialog* m_pWebPage = nullptr;
};

// "%username%" and "%password%" replaced by the current login's.
CString SubstituteLoginTexts(CString address);
