/*
 * Builds the grid and its views as one step, undoing the whole splitter when a pane fails.
 */
#include "frame/SplitterPanesApi.h"

#include "platform/afx/CSplitterWnd.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

bool CreateSplitterPanes(CSplitterWnd& splitter, CWnd* parent, int rows, int cols, UINT id,
                         std::initializer_list<SplitterPane> panes, CCreateContext* context) {
    if (!splitter.CreateStatic(parent, rows, cols, WS_CHILD | WS_VISIBLE, id)) {
        // A failed call may or may not leave a window behind, so it is tested before it is
        // destroyed.
        if (::IsWindow(splitter.m_hWnd)) splitter.DestroyWindow();
        return false;
    }
    for (const SplitterPane& pane : panes) {
        if (!splitter.CreateView(pane.row, pane.col, pane.viewClass, pane.size, context)) {
            splitter.DestroyWindow();
            return false;
        }
    }
    return true;
}
