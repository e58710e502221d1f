#pragma once
// The page view's commands of the right-hand pane, a command target its
// view routes to after its own map: the broker-name commands (menu
// 26011), which go to the page's right-hand pane and to the panes of its
// split views, and the bottom-mode commands (menu 26007), which the
// right-hand pane takes from its strip.

#include "platform/afx/CCmdTarget.h"

class CCmdUI;
class CViewCutPage;

class PageRightPaneCommands : public CCmdTarget {
public:
    explicit PageRightPaneCommands(CViewCutPage& view) : m_view(view) {}

protected:
    // 29988-29990: the page's right-hand pane (the view itself when it is
    // one), then the active view of each linked split unit
    // (OnBrokerNameCommand).
    void OnBrokerMenuCommand(UINT id);
    // They are on wherever a right-hand pane takes them (the frame's own
    // rule would leave them off on pages other than K-line pages).
    void OnUpdateBrokerMenuCommand(CCmdUI* pCmdUI);
    // 40000-40041 reach the linked right-hand pane.
    void OnRightPanelCommand(UINT id);
    // A bottom-mode command is enabled when the right-hand pane's strip has
    // its tab and ticked when that tab is current.
    void OnUpdateRightPanelCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CViewCutPage& m_view;
};
