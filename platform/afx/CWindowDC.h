#pragma once
// A device context for the whole window, frame included (GetWindowDC);
// what is drawn shows when it is released at destruction.

#include "platform/gdi/CDC.h"

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
