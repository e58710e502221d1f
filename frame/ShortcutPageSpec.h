#pragma once
// The pages the numeric shortcut codes open: 71 to 76 the information
// items, the single digits the quote reports of the A and B share
// markets, 31 and 60 to 69 the ranking tables and 80 to 89 and 8000 to
// 8999 the comprehensive ranking tables (the last two digits of the four
// the ranking column).

#include "platform/base/WinTypes.h"

struct ShortcutPageSpec {
    // A page type of the view object's page opening.
    DWORD kind = 0;
    DWORD parameter = 0;
    WORD marketType = 0;
};

// Fills the spec for the code; 1 when the code is known, else 0 (also for
// no spec).
int GetShortcutPageSpec(ShortcutPageSpec* spec, int code);
