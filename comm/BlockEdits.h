#pragma once
// The edits of blocks the block dialogs, the block manager and the grids'
// add-to-block commands make, and the blocks a stock belongs to. Block
// names are trimmed of blanks at both ends. Every edit of a named block
// first tells the frame (BlockEditFrame.h).

#include <vector>

#include "foundation/BlockFolder.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

enum class BlockEdit : int {
    // Appends the code of item.stock, or of the stocks selected in the
    // active page when there is none; the number of candidates, 0 without
    // an active page. A missing block stock file stays missing.
    AddStocks = 0,
    // Appends the codes of item.stocks (none: an empty list), creating the
    // block stock file when missing; the number of records given.
    AddStockList = 1,
    // Puts the name in the category (when both are given), then creates
    // the block stock file empty, truncating an existing one; 1, or 0 when
    // it cannot be created.
    CreateBlock = 2,
    // Deletes the block stock file and takes the name out of every
    // category of "UsrDefblock.def", whatever system says; 1.
    DeleteBlock = 3,
    // Takes the name out of the category; 0.
    RemoveFromCategory = 4,
    // Puts the name in the category when one is given; 0.
    AddToCategory = 5,
    // Other values append an empty list (an empty file gets its magic); 0.
};

// The stocks an add appends.
struct BlockEditItem {
    const CStockInfo* stock = nullptr;
    const std::vector<CStockInfo*>* stocks = nullptr;
};

// One edit of the named block; system chooses "block.def" over
// "UsrDefblock.def" as the definition file. 0 for a null or blank name,
// or an unsafe one (names come from the definition files too).
// A code already in the block is not appended again, yet counts among the
// candidates. An append that cannot be written (a full disk) leaves the
// block as it was, tells the user and gives -1. Moving a block between categories is RemoveFromCategory on
// the old one, then AddToCategory on the new.
int ReadBlockDefinition(LPCTSTR name, BlockEdit op, const BlockEditItem& item, LPCTSTR category, bool system);

// Replaces the block's stocks by these (null entries skipped), as
// CreateBlock without a category followed by AddStockList do, but in one
// write: a block that cannot be written keeps its stocks, the user is
// told and the result is -1; else the number of stocks given. 0 for a
// null, blank or unsafe name.
int RewriteBlockStocks(LPCTSTR name, const std::vector<CStockInfo*>& stocks);
// The same, keeping after the stocks given the codes of the block's file
// that no market knows: a block rewritten from the rows a dialog lists
// loses nothing while the code table is incomplete.
int RewriteBlockKeepingUnknown(LPCTSTR name, const std::vector<CStockInfo*>& stocks);

// Appends to result the blocks whose block stock file holds the stock's
// code, in candidate order: the blocks of the category in "block.def",
// then in "UsrDefblock.def", or with no category every block of the
// BlockFiles list. The size of result.
int FindBlocksOfStock(const CStockInfo* stock, std::vector<CString>& result, LPCTSTR category);
