#pragma once
// The global stock selection: the stocks of the ranges the user chose on
// the data output page, in the order chosen; empty when nothing is chosen.
// Data jobs read it on their worker thread, so it is copied under a lock.

#include <vector>

#include "comm/StockCode.h"

std::vector<StockCode> GetStockSelection();
void SetStockSelection(std::vector<StockCode> stocks);
