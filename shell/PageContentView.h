#pragma once
// What the shell asks of a page view, the content view that holds a
// page's chart part. Page views derive from a view class and from this
// interface.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class PageContentView {
public:
    virtual ~PageContentView() = default;

    // The page's focus came to this view (gained) or left it.
    virtual void OnFocusViewChanged(BOOL gained) = 0;
    // Lets go of the chart part before the view's window goes.
    virtual void ReleaseChartPart() = 0;
    // The title the main frame's caption shows for the page.
    virtual CString GetPageTitle() = 0;
    // The page name the caption shows before the title; empty: the page
    // entry's name.
    virtual CString GetShownPageName() { return CString(); }
    // After the view read its layout: its frame's list of content views
    // is built again from the page's tree of panes; nothing here.
    virtual void RebuildFrameViewArray() {}
    // While the page turns its pages by itself, its timer starts again so
    // that a new interval setting applies; nothing here.
    virtual void RestartAutoPageTurn() {}
};
