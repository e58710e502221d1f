#pragma once
// The Shanghai-Shenzhen page (kind 34): the Shanghai composite and the
// Shenzhen component index one above the other, each with its line and
// its minute volume. Without either index stock the region stays silent.
// The view object makes one and keeps it; the indices never change.

#include "chart/trend/CCutIndexGroup.h"

class CCutSHSZIndex : public CCutIndexGroup {
    DECLARE_DYNCREATE(CCutSHSZIndex)
public:
    static constexpr DWORD kFirstSplitterId = 0x10000;

    CCutSHSZIndex() = default;
    CCutSHSZIndex(const RECT& rect, CStockInfo* stock, CKxView* view);

    void SetUpRegion(const PageRegionArgs& args) override;
    BOOL IsKindOfClass() const override;
    // The indices never change.
    CStockInfo* SetStock(CStockInfo* stock) override { (void)stock; return GetStockInfo(); }
    // A third, a sixth, a third and the rest of the height.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    // The two stock records; loading builds the figures again.
    void Serialize(CArchive& ar) override;

protected:
    void TakeAnswerUnits(Index& index) override;

private:
    void CreateFigures(CKxView* view);
};
