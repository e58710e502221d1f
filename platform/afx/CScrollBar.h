#pragma once
// A scroll-bar control. Scroll messages from a control name it as a
// CScrollBar: the object attached to the control when it is one, else a
// temporary of the asking thread.

#include "platform/afx/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    static CScrollBar* FromHandle(HWND hWnd);
};
