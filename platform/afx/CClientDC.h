#pragma once
// A device context for the client area outside WM_PAINT (GetDC); what is
// drawn shows when it is released at destruction.

#include "platform/gdi/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
