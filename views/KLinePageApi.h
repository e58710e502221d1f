#pragma once
// Opening a page view on the K-line page of a record's stock, as the
// comparison and graphic analysis views do for every record they take.

#include "chart/core/PageInfo.h"
#include "platform/base/WinTypes.h"

class CViewCutPage;

// The view's own record takes the record's stock, the K-line page type of
// an index (36) or of a stock (105) and, when the period word is given,
// that word's low and third bytes; the view object opens it keeping the
// page's stock list, its K-line region is titled "[图形分析]" and the view
// becomes its frame's focus view. 0.
int OpenKLinePageOf(CViewCutPage& view, const PageInfo& record, BOOL create, BOOL refresh, const DWORD* periodWord);
