#pragma once
// Reading a block's stocks by block name (trimmed of white space at both
// ends) for other subsystems.

#include <vector>

#include "foundation/GlobalBlockHolder.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
struct StockCode;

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

// Reads the block's stock file as it stands (no conversion). With test
// set: 1 when code (null matches nothing) is among its entries, else 0.
// Otherwise appends the record of each entry a market knows, in file
// order, to stocks and its name to names (each when given) and returns
// how many there are. 0 for a null or blank name and a missing or foreign
// file.
int ReadBlockFile(std::vector<CStockInfo*>* stocks, LPCTSTR blockName, BOOL test, const StockCode* code,
                  std::vector<CString>* names);
