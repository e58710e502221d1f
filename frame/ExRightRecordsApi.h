#pragma once
// Price adjustment by a stock's ex-rights records for a page view.

#include "platform/base/WinTypes.h"

class CStockInfo;
class CWnd;

// Sets the adjustment flag of every ex-rights record of the stock (1 on,
// 0 off) and has the page view ask for its page again, so that its charts
// adjust their prices anew. 3 without a view, -1 without a stock, -2 when
// the stock has no records (the view still asks again), else 0.
int ApplyExRightRecords(CWnd* view, const CStockInfo* stock, BYTE flag);
