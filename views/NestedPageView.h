#pragma once
// A page view on the HTML control that windows of lower layers make by its
// class name and nest in themselves: it shows a page file and offers the
// links the user clicks to its host window first.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;

class NestedPageView {
public:
    virtual ~NestedPageView() = default;
    // The view's window, a visible child of the host with the id and an
    // empty rectangle, showing the page file; FALSE when the window cannot
    // be made (the view has then deleted itself).
    virtual BOOL NestInto(CWnd* host, UINT id, const CString& pageFile) = 0;
};
