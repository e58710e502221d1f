#pragma once
// Services the installer of received data shares: the stock of a pushed
// answer, and the reactions to two special received files, the pair of
// system block files ("sysblock" ".ini" and ".dat") and the client
// version file.

#include "comm/CStockInfo.h"
#include "disk/RequestPacket.h"

// The stock of the StockCode at offset 8 of a received answer; null for a
// zero or unknown code. A missing answer is logged.
CStockInfo* FindPushedStock(const RequestPacket* answer);
