#pragma once
// Reading a block's stocks by block name (trimmed of white space at both
// ends) for other subsystems.

#include <vector>

#include "foundation/GlobalBlockHolder.h"
#include "platform/base/CString.h"

class CStockInfo;

// The number of codes of the block, which the holder then keeps in file
// order, 8 bytes each; 0 and an empty holder when the file is missing, of
// another format or holds no code.
int LoadBlockCodes(GlobalBlockHolder& holder, const CString& name);

// Appends (when stocks is given) the records of the block's codes in file
// order and returns how many there are; codes no market knows are passed
// over. A file of the former format (a word whose low half is 165, then
// 12-byte records with the code characters at bytes 2-7) is converted
// first, in place of the old one, keeping the codes a market knows.
int LoadBlockStocks(std::vector<CStockInfo*>* stocks, const CString& name);
