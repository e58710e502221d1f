#pragma once
// The texts the block dialogs show for a stock in their rows and captions.

#include "platform/base/CString.h"

class CStockInfo;

// The stock's name cut to its first 8 bytes; a double-byte character the
// cut would split is left out whole.
CString ShortStockName(const CStockInfo& stock);
