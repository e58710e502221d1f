#pragma once
// Pop-up windows placed over the main window without changing their size
// or stacking order.

#include "platform/base/WinTypes.h"

class CWnd;

// where 0: the main window's top-left corner; 1: centred on it; 2: its
// bottom-right corner. The move's result; FALSE for any other where or
// without the window or the main window.
BOOL PlaceOnMainWindow(CWnd* window, int where);
