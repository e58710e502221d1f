#pragma once
// The program's one navigator bar, docked on the main frame and shared by
// every page frame. The bar deletes itself when its window goes, so it is
// found again by its window each time.

class CDlgToolBarNavigator;

// The navigator bar; when there is none and create is set, it is made
// hidden on the main frame (only a CMainFrame has one). Null when there
// is none or it cannot be made.
CDlgToolBarNavigator* GetNavigatorBar(bool create);
// Makes the bar when needed and, the first time, fills its pages: the
// function tree, the formula manager library's tree and the block tree.
// Shows it for SW_SHOW and hides it for any other mode; the main frame
// lays out again.
void ShowNavigatorBar(int mode);
// Destroys the bar's window, which deletes the bar.
void DestroyNavigatorBar();
