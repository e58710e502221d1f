#pragma once
// The system settings sheet belongs to a layer above the shell and the
// page frames, whose runner is an entry of ShellServices; the frames open the
// sheet through here on a page given by index or by key (the page's
// template id).

#include "platform/base/WinTypes.h"

class CWnd;

// Runs the sheet modally for the parent; the sheet's result.
using SystemSettingsRunner = INT_PTR (*)(CWnd* pParent, int nStart);

// The runner of ShellServices: IDCANCEL when the program has none.
INT_PTR RunSystemSettings(CWnd* pParent, int nStart);
