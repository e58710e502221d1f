#pragma once
// The requests of the status bar's index tickers (answered with 0x0A02),
// one code-list request per server kind that has codes among the tickers.

#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "frame/CodeListRequestApi.h"

// Stocks that dialogs want pushed as long as they are open (the A/H price
// comparison); they are requested with the tickers, in order.
StockRecordList& ExtraPushStocks();
// Appends the ticker requests of kinds 1 to 6 (only kind 1 while the
// multi-server switch is 0) to packets; the new packet count, 0 and
// nothing appended when the status bar has no ticker.
int MakeStatusIndexRequests(std::vector<std::string>& packets);
