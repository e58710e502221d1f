#pragma once
// The page is not idle while the scope lasts; whatever leaves the scope,
// the page-idle flag takes back the value it had, so requests are not
// dropped after an exception.

#include "shell/PageFrameApi.h"

class PageBusyScope {
public:
    PageBusyScope() : m_wasIdle(IsPageIdle()) { SetPageIdle(FALSE); }
    ~PageBusyScope() { SetPageIdle(m_wasIdle); }
    PageBusyScope(const PageBusyScope&) = delete;
    PageBusyScope& operator=(const PageBusyScope&) = delete;

private:
    BOOL m_wasIdle;
};
