#pragma once
// The device context of WM_PAINT: BeginPaint on construction, EndPaint on
// destruction. m_ps holds what is to be painted (rcPaint) and whether the
// background was erased.

#include "platform/gdi/CDC.h"
#include "platform/win/PaintApi.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
