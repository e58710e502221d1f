#pragma once
// The index-bar settings dialog belongs to a layer above the shell, whose
// runner is an entry of ShellServices; and the status bar window (right click on
// its tickers) and the page frames open the dialog through here.

#include <array>

#include "platform/base/WinTypes.h"

class CWnd;
class StatusIndexData;

struct IndexBarSettingsRequest {
    // The tickers whose rows and show flags the dialog writes on OK.
    StatusIndexData* data = nullptr;
    // The rotation interval in seconds, read back on OK; null: the
    // dialog leaves the interval alone.
    int* seconds = nullptr;
    // What the four "显示" boxes start with.
    std::array<BOOL, 4> shown{};
};

// Runs the dialog modally; IDOK when the user accepted.
using IndexBarSettingsRunner = INT_PTR (*)(CWnd* pParent, IndexBarSettingsRequest& request);

// The runner of ShellServices: IDCANCEL when the program has none.
INT_PTR RunIndexBarSettings(CWnd* pParent, IndexBarSettingsRequest& request);
