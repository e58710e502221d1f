#pragma once
// Whether an item of the system commands (29794-30294) is enabled, ticked
// or marked, and a few of their texts, recomputed for every update
// request: the active page view decides first; the commands whose windows
// do not depend on the page (settings, connection, formula manager,
// password, tips, main tool bar and status bar) are enabled on every
// page; without a page view, twelve commands that work without a page
// are enabled; then each command's rule reads the page view's answers
// (PageViewCommands.h), the settings' chart flags, the main frame's bars
// and the connections. A rule that needs the page view's answers leaves
// its item alone without them. Commands the dispatcher cannot carry out
// yet (syscmd::IsNoActionCommand) stay grey whatever their rule says.

#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
class CMainFrame;
class CWnd;
class PageViewCommands;

class SystemCommandUpdater {
public:
    explicit SystemCommandUpdater(CKxChildFrame& frame);

    void Run(CCmdUI* pCmdUI);

private:
    void ApplyRules(CCmdUI* pCmdUI);
    // Each answers whether it took the item.
    bool UpdateListItem(CCmdUI* pCmdUI);
    // The page's indicator combinations in place of the items after
    // "定义指标图…"; only for the item of a menu.
    void ListChartDefinitions(CCmdUI* pCmdUI);
    bool UpdateBarItem(CCmdUI* pCmdUI);
    // 跑马灯: ticked while the ticker shows in a shown status bar, grey
    // while the status bar is hidden; left alone without a ticker.
    static void UpdateNewsTickerItem(CCmdUI* pCmdUI, CMainFrame* main);
    bool UpdateFlagItem(CCmdUI* pCmdUI);
    bool UpdatePageItem(CCmdUI* pCmdUI);
    // The hosted grid's items: its commands of the table menus enabled
    // while the page hosts a grid, 30027 while it turns its pages, the
    // ticks of its modes.
    bool UpdateHostedGridItem(CCmdUI* pCmdUI);
    bool UpdateStockItem(CCmdUI* pCmdUI);
    bool UpdateReportItem(CCmdUI* pCmdUI);
    // Every other item: a chart page's.
    void UpdateChartItem(CCmdUI* pCmdUI);

    bool IsPageKind(int first, int last) const;

    CKxChildFrame& m_frame;
    CWnd* m_page;
    PageViewCommands* m_view;
};
