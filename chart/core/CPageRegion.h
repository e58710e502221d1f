#pragma once
// What the view object hands the regions it creates by run-time class name
// (which gives them only a default constructor), and the few operations of
// particular regions it calls when it reuses them. A region class that
// opens pages derives from this beside its chart-object base.

#include <vector>

#include "chart/core/IndicatorGroupEntry.h"
#include "chart/core/PageInfo.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CKxView;
class CStockInfo;

// The arguments of a region's constructor; each region reads its own.
struct PageRegionArgs {
    CRect rect;
    CKxView* view = nullptr;
    CStockInfo* stock = nullptr;
    DWORD flags = 0;
    int pageType = 0;
    // Technical analysis: the byte at offset 6 of the page record, the
    // period code, the page kind, the caller's value and the initial
    // indicators (none when the list is empty).
    BYTE parameter = 0;
    int period = 0;
    int pageKind = 0;
    int value = 0;
    const std::vector<IndicatorGroupEntry>* indicators = nullptr;
};

class CPageRegion {
public:
    virtual ~CPageRegion() = default;

    // Runs once, right after creation, with the constructor's arguments.
    virtual void SetUpRegion(const PageRegionArgs& args) = 0;
    // The intraday trend's lower sub-figure (codes 48-52).
    virtual void SetSubIndicator(int code, BOOL flag) { (void)code, (void)flag; }
    // The technical-analysis region switches to a period and stock.
    virtual int SetPeriod(int period, CStockInfo* stock, CKxView* view, BOOL flag) {
        (void)period, (void)stock, (void)view, (void)flag;
        return 0;
    }
    // The special charts take the page record.
    virtual void SetPageInfo(const PageInfo& page) { (void)page; }
    // The intraday trend clears its reuse flag byte when it is reused.
    virtual void ClearReuseFlag() {}
};
