#pragma once
// A grid that takes the focus of a split page by itself (the
// comprehensive ranking grid): the splitter tells it the view the focus
// comes from and the key that moved it.

#include "platform/base/WinTypes.h"

class CWnd;

class PaneKeyGrid {
public:
    virtual ~PaneKeyGrid() = default;

    // TRUE when the grid takes the focus for that key.
    virtual BOOL TakePaneFocus(CWnd* from, UINT key) = 0;
};
