#pragma once
// The information items of a stock kept in the local information folders:
// the index lists of its F10 pages and of its after-hours information, as
// the installer stores their answers (and the sample market writes the
// F10 lists). The K-line charts mark the bars of their dates. Main thread.

#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoIndexRecord.h"

// Replaces the records by the dated records of the stock's local index
// lists (F10, then after-hours information, each in list order) and
// answers their number; none without a code or a list.
int GetStockInfoRecords(const StockCode* code, std::vector<InfoIndexRecord>* records);
