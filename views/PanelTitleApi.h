#pragma once
// The titles of the right-hand panel kinds (40000 and up): the long title
// of a panel's menu item and the short text of its tab. Other views label
// panels with the same table.

#include "platform/base/CString.h"

// The tab text with shortForm, else the long title; empty for a kind
// without a panel.
CString GetPanelTitle(int kind, bool shortForm);
