#pragma once
// A row of the block report: a block's name and its member stocks, as the
// block report grid keeps them; and the grid's map from a stock's code
// text to its own record of the stock, in which the block report job
// finds the members.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"

class CStockInfo;

struct ReportBlock {
    CString name;
    // Null entries are passed over.
    std::vector<const CStockInfo*> members;
};

using ReportBlockList = std::vector<ReportBlock*>;
// Keyed by the 6-character code.
using ReportMemberMap = std::unordered_map<std::string, const CStockInfo*>;
