#pragma once
// Captions of markets and sub-markets in page titles, and code texts.

#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The name of sub-market subType (0-15) of the market: the first record in
// use whose type ends in subType, trimmed; empty without such a market or
// sub-market.
CString GetSubMarketName(WORD marketType, int subType);
// The caption of the market category of a page record (its StockCode
// starts at byte 8): a cross-exchange group's name ("所有A股"...) for the
// types 0x1140-0x114F, else the name of the code's sub-market. Empty for
// no record.
CString GetCategoryName(const void* pageRecord);
// The code characters; empty for no code.
CString GetStockCodeText(const StockCode* code);
