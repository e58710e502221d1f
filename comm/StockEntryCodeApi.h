#pragma once
// The label of an instrument by its code, which lists, grids, tab strips,
// pickers and dialogs show.

#include "platform/base/CString.h"

class CStockInfo;

// The code characters of the record's stock code.
CString GetStockEntryCode(const CStockInfo& record);
// The record's name, or its code when it has no name.
CString GetStockEntryLabel(const CStockInfo& record);
