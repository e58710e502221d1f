#pragma once
// The texts the block dialogs show for a stock in their rows and captions.

#include "platform/base/CString.h"

class CListCtrl;
class CStockInfo;

// The stock's name cut to its first 8 bytes; a double-byte character the
// cut would split is left out whole.
CString ShortStockName(const CStockInfo& stock);
// The columns "股票代码" and "股票名称" of the rows below.
void AddCodeNameColumns(CListCtrl& list);
// A row of the stock's code (with the image) and short name at the end
// of the list, the stock as its item data.
void AppendCodeNameRow(CListCtrl& list, CStockInfo* stock, int image);
