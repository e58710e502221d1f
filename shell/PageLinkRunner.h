#pragma once
// A page view that runs the links of its page (the main-menu page's HTML
// view).

#include "platform/base/WinTypes.h"

class PageLinkRunner {
public:
    virtual ~PageLinkRunner() = default;
    // FALSE when the link opened nothing.
    virtual BOOL RunPageLink(LPCTSTR link) = 0;
};
