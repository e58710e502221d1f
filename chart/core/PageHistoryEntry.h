#pragma once
// One opened page that the view can go back to: the chart object that
// showed it (the key), the page record it was opened with and its stock.

#include <memory>
#include <vector>

#include "chart/core/PageInfo.h"

class CKxBase;
class CStockInfo;

struct PageHistoryEntry {
    CKxBase* object = nullptr;
    PageInfo page;
    CStockInfo* stock = nullptr;
    // The view deletes an owned object with the entry.
    std::int32_t owned = 0;
};

using PageHistory = std::vector<std::unique_ptr<PageHistoryEntry>>;
