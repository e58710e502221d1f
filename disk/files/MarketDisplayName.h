#pragma once
// The display names of market types, which are also the names of the
// markets' folders of local data files.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The name of the type with its sub-market bits clear; a type without a
// name gives the whole type in lower-case hexadecimal.
CString GetMarketDisplayName(WORD marketType);
