#pragma once
// The stocks of a category or of a block, asked of the main data object
// with a page record, and the calculation stock list that the range
// picker fills for the calculation jobs.

#include <vector>

#include "formula/NameValuePair.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
struct ViewParamBlock;

// Item data of a range entry naming a block, and one naming one stock by
// its code text.
inline constexpr int kRangeBlockEntry = -1;
inline constexpr int kRangeStockEntry = -2;

// The stocks of the sub-market kind; base (when given) is the record the
// query starts from.
std::vector<CStockInfo*> QueryCategoryStocks(WORD kind, const ViewParamBlock* base = nullptr);
// The stocks of the named block.
std::vector<CStockInfo*> QueryBlockStocks(const CString& name, const ViewParamBlock* base = nullptr);

// The process-wide stocks the calculation jobs run over.
std::vector<CStockInfo*>& CalcStockList();
// Replaces the calculation list with the distinct stocks of the entries
// (categories by kind, blocks, single stocks), ordered by stock code.
void CollectRangeStocks(const std::vector<NameValuePair>& entries, const ViewParamBlock* base = nullptr);
