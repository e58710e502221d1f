#pragma once
// A device context for the whole window, frame included (GetWindowDC);
// what is drawn shows when it is released at destruction.

#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

    // Clips the drawing to the window's frame, outside its client area;
    // the window's rectangle from (0, 0), as this DC draws it.
    CRect ExcludeClientArea();

protected:
    HWND m_hWnd;
};
