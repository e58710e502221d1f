#pragma once
// The source view of an HTML editor: a rich edit control showing the raw
// HTML.

#include "platform/afx/CWnd.h"

class CHtmlSourceEdit : public CWnd {
public:
    // A hidden multi-line rich edit with scroll bars; FALSE when it
    // cannot be made.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
};
