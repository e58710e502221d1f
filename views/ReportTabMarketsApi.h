#pragma once
// The sub-markets the report-tab dialogs offer: those of every market
// table but the block quote (0x1400) and former-name (0xF000) tables whose
// trimmed name is not empty and that have stocks and a menu command, then
// the stock groups of the Shanghai table, in the tables' walk order.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct ListedSubMarket {
    CString name;
    WORD type = 0;
};

// Those of the market class (top four bits of the type), 0 for every one.
std::vector<ListedSubMarket> ListReportTabSubMarkets(WORD marketClass);
// The trimmed name of sub-market (type & 0xF) of the type's table; empty
// when there is none.
CString ReportTabSubMarketName(DWORD marketType);
