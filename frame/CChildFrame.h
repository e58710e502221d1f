#pragma once
// The MDI child frame in which the page templates open their pages. The
// kind of view a page holds chooses the frame's page type and its menus
// (the first matching row of the view class table); a search page holds
// its two views in a splitter. The frame shows maximised when activated,
// and keeps its caption and sizing frame for when the user restores or
// minimises it; it keeps the main menu in step with its page, keeps its
// placement in the page document and can be made to fill the MDI client.
// The frame made last answers for the active page while none is active.

#include <memory>

#include "frame/CKxChildFrame.h"
#include "platform/base/CRect.h"
#include "platform/win/WindowStructs.h"

class CArchive;
class CSplitterWnd;

class CChildFrame : public CKxChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // Private message: the address of the page name.
    static constexpr UINT kPageNameMessage = 0x80EA;

    CChildFrame();
    ~CChildFrame() override;

    // The frame's placement: eleven 32-bit values. A loaded normal
    // rectangle off the screen is brought back; a quote page never takes a
    // stored placement.
    void Serialize(CArchive& ar) override;
    // The page document the frame keeps.
    CDocument* GetActiveDocument() override;
    // Always maximised, whatever is asked.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) override;
    // The main window takes the main menu of the page's market.
    void ApplyPageMenus();
    // The first page was activated, and its menu filtered by the markets
    // configured, before start-up read the market tables: filtered again.
    void OnFirstFrameCreated() override;

    // Covers the MDI client, or goes back to where it was.
    void ToggleFillClient();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnPageName(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The search page's index and content views, stacked.
    BOOL CreateSearchPanes(CCreateContext* pContext);

    CDocument* m_pPageDocument = nullptr;
    std::unique_ptr<CSplitterWnd> m_searchSplitter;
    BYTE m_bFillClient = 0;
    CRect m_rcSaved;
};
