#pragma once
// The exchange codes of the two main indexes, under which the information
// servers file their items.

#include "comm/StockCode.h"

// Translates the program's own codes of the two main indexes ("1A0001"
// and "2A01", case aside) into their exchange codes ("000001", "399001")
// for an index of a stock market; the destination takes the source's
// code first. 1 when it translated.
int MapIndexCode(const StockCode* source, StockCode* destination);
