#pragma once
// What the splitters ask of a split view, the pane class whose tabs hold
// a page's views. The split views derive from a window class and from
// this interface; the splitters find them among their panes and parents.

#include "platform/base/CPoint.h"
#include "platform/base/WinTypes.h"

class SplitViewPane {
public:
    virtual ~SplitViewPane() = default;

    // The split view's context menu at a screen point.
    virtual void OpenSplitMenu(CPoint screen) = 0;
    // Back to the sizes the page gives the pane.
    virtual void ResetPane() = 0;
    // The splitter showed or hid the pane.
    virtual void OnPaneShown() = 0;
    virtual void OnPaneHidden() = 0;
    // A pane took a fixed size (in/out), with the splitter's flags; apply
    // is set for widths, clear for heights.
    virtual void FixPaneSize(int* size, UINT flags, BOOL apply) = 0;
};
