#pragma once
// The window and message-range filter of GetMessage and PeekMessage.

#include "platform/win/WinMessages.h"

namespace plat::detail {

struct MessageFilter {
    // Null: every message of the thread; (HWND)-1: thread messages only.
    HWND hwnd;
    UINT first = 0;
    UINT last = 0;

    bool MatchesWindow(HWND target) const {
        if (!hwnd) return true;
        if (hwnd.value == 0xFFFFFFFFu) return !target;
        return target == hwnd;
    }
    bool MatchesRange(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool Matches(HWND target, UINT message) const { return MatchesWindow(target) && MatchesRange(message); }
};

}  // namespace plat::detail
