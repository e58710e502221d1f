#pragma once
// The stocks that have report information: the codes of the lines of the
// report-information answer, which the report grids mark in their 雷
// column.

#include <string_view>

struct StockCode;

// Replaces the codes with those of the text's lines (split at "\r\n"; a
// line's first six characters are its code).
void StoreReportInfoCodes(std::string_view text);
// Whether the stock's code is among them.
bool HasReportInfo(const StockCode& code);
