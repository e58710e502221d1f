#pragma once
// The block tree that the page frame builds for a window of the formula
// manager ("Compile Data" 10) and that a block statistics run over one of
// its categories fills (code 11): the frame owns it from code 10 to code
// 12, the window reads it when told (codes 0, 1, 2 and 3 to the window).

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

// What the frame tells the window that registered for the tree (code 22).
// lParam the whole tree (a std::vector<BlockTreeNode>).
inline constexpr WPARAM kBlockTreeBuilt = 0;
// lParam the category whose statistics have reached every stock.
inline constexpr WPARAM kBlockStatisticsFinished = 1;
// lParam the category whose blocks were filled.
inline constexpr WPARAM kBlockCategoryFilled = 2;
// The statistics were stopped (the user closed their progress window).
inline constexpr WPARAM kBlockStatisticsStopped = 3;

// One block of the block tree: its name and its stocks.
struct BlockTreeBlock {
    CString name;
    std::vector<CStockInfo*> stocks;
};

// A category of the block tree: its blocks and, once a statistics run
// reported them, the value series of each stock of the run (one value per
// common indicator, then the stock's circulating shares) in the order of
// the run's stocks, and each series' last value.
struct BlockTreeNode {
    CString name;
    std::vector<BlockTreeBlock> blocks;
    std::vector<std::vector<double>> results;
    std::vector<double> values;
    std::vector<const CStockInfo*> stocks;
};
