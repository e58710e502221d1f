#pragma once
// What a frame puts aside while it shows a print preview, to put it back
// when the preview closes: its menu, the pane the preview covers, the
// control bars it hid and the view that was active.

#include <vector>

#include "platform/base/Handle.h"

class CView;

struct CPrintPreviewState {
    HMENU hMenu;
    // The id the covered pane keeps meanwhile (0: there was none).
    UINT nIDMainPane = 0;
    std::vector<HWND> hiddenBars;
    CView* pViewActiveOld = nullptr;
};
