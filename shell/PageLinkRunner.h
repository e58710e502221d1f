#pragma once
// A page view that runs the links of its page (the main-menu page's HTML
// view).

#include "platform/base/WinTypes.h"

class PageLinkRunner {
public:
    virtual ~PageLinkRunner() = default;
    virtual void RunPageLink(LPCTSTR link) = 0;
};
