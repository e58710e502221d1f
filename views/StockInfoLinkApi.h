#pragma once
// The link of a stock's information (F10) that "AdvanceFile.cfg" keeps per
// market class: an address with a "%s" for the stock.

#include "comm/StockCode.h"
#include "platform/base/CString.h"

// What the link is made for: the stock's code; for a futures contract its
// prefix (the letters naming the commodity, by exchange) when it has one.
CString StockInfoLinkKey(const StockCode& code);
// The link with its first "%s" replaced by the text; everything else, a
// '%' of an address included, is kept as it is.
CString FillStockInfoLink(const CString& link, const CString& text);
