#pragma once
// The top-level window that hosts a page view when that is not the
// program's main window (the history window's page): the view hands it
// the keys that would otherwise step through the main window's pages.

class CWnd;

// None for a view of the main window's pages.
CWnd* GetTopLevelHostWindow(const CWnd* view);
