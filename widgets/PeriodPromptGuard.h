#pragma once
// The prompt for an N-minute or N-day period may appear unless a guard
// lives: while dragged data is handed to a page, the page's period
// command must not open it. Main thread only.

#include "platform/base/WinTypes.h"

class PeriodPromptGuard {
public:
    PeriodPromptGuard();
    // Puts back what the flag was, so a guard inside another keeps it clear.
    ~PeriodPromptGuard();
    PeriodPromptGuard(const PeriodPromptGuard&) = delete;
    PeriodPromptGuard& operator=(const PeriodPromptGuard&) = delete;

    // TRUE from start-up on, while no guard lives.
    static BOOL IsPromptAllowed();

private:
    BOOL m_bWasAllowed;
};
