#pragma once
// The title buttons of the main frame's menu bar: the buttons of section
// "Top" of "TopTitleButton.cfg", read the first time the bar paints them
// and drawn at the right end of the bar's free part. A press on one runs
// its action for the main window; a double click on one goes no further.

#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "shell/TitleButtonGroup.h"

class CDC;
class CWnd;

class MenuBarTitleButtons {
public:
    // The bar the buttons are drawn in and the window their actions run for.
    MenuBarTitleButtons(CWnd* bar, CWnd* mainWindow) : bar_(bar), main_(mainWindow) {}

    // Reads the buttons on first use, then lays them out in the area and
    // draws them.
    void Paint(CDC& dc, const CRect& area);
    // WM_MOUSEMOVE marks the button under the pointer, WM_MOUSELEAVE clears
    // the mark; a press (WM_LBUTTONDOWN) or a double click on a button is
    // taken (true). Nothing before the buttons are read.
    bool OnMouse(UINT message, CPoint point);

private:
    CWnd* bar_;
    CWnd* main_;
    TitleButtonGroup group_;
    bool loaded_ = false;
};
