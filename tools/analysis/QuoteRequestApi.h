#pragma once
// The quote request the analysis windows send for their own codes: the
// header, the codes in their order (empty codes keep their places) and a
// unit of zeros after them.

#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

std::string CodesQuoteRequest(const std::vector<StockCode>& codes, BYTE requestIndex, DWORD key);
