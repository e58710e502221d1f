#pragma once
// What a right-hand pane asks of its right-hand manager region, the region
// of kind RegionKind::kRightPanel that the view object makes: the region
// class derives from this beside its chart-object base. Its stock, keys
// and wheel go through the chart-object operations.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CKxBase;
class CKxView;
class CStockInfo;

class RightPanelRegion {
public:
    virtual ~RightPanelRegion() = default;

    // The bottom panel shows the mode (40000 to 40040).
    virtual void SetPanelMode(int mode) = 0;
    // The mode the bottom panel shows; -1 while it is not shown.
    virtual int GetPanelMode() = 0;
    // The panel of a page's panel code; -1 its default panel.
    virtual void SwitchPanel(int code) = 0;
    // The stock its bottom part shows; none without a bottom part.
    virtual CStockInfo* GetBottomStock() = 0;
    // The object a command of the right-hand panel applies to, by the
    // current panel: the index trend of 40004 for the command 40004, the
    // command target of the first child of 40008 or of the second child
    // of 40041; none for any other.
    virtual CKxBase* GetPanelCommandTarget(UINT command) = 0;
    // The width the shown panel's tables need in their fonts; 0 for none.
    virtual int GetNeededWidth() { return 0; }
    // The bottom part, when shown, asks for its stock's data with the top
    // table's quote (its requests of code 40000); nothing here.
    virtual void RequestBottomData() {}
    // The top table's quote requests of the bottom part, when shown, for a
    // page whose own region asks no quote of the stock; nothing here.
    virtual void AppendQuoteRequests(int requestIndex, std::vector<std::string>* packets,
                                     std::vector<const CStockInfo*>* stocks) {
        (void)requestIndex, (void)packets, (void)stocks;
    }
};

// The view's right-hand manager region; none without one.
RightPanelRegion* RightPanelOf(CKxView* view);
