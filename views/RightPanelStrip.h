#pragma once
// What the right-hand pane asks of its bottom tab strip (made by its
// role's class): the strip derives from this
// beside CZelCoolTab.

#include "platform/base/CString.h"

class CViewCutPage;
class CWnd;

class RightPanelStrip {
public:
    virtual ~RightPanelStrip() = default;

    // The panel window of the panel id made as a child of the owner view,
    // which keeps it and deletes it (the window does not delete itself);
    // none when the id has no panel window.
    virtual CWnd* CreatePanel(CViewCutPage* owner, int panelId, int flag) = 0;
    // The tab text (short) or the title of a panel id; empty for an id
    // without a panel.
    virtual CString GetPanelTitle(int panelId, BOOL shortForm) = 0;
    // The tabs of the page kind and the stock's market; a strip without
    // tabs of its own keeps what it has.
    virtual int ResetTabs(BOOL isIndex, int pageKind, WORD marketType) {
        (void)isIndex, (void)pageKind, (void)marketType;
        return 0;
    }
};
