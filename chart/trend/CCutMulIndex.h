#pragma once
// The classified-index page (kinds 24 and 33): six indices of one
// exchange, the sub-market's fourth index and the five after it, as index
// lines in two rows of three. The view object makes one per exchange and
// keeps it; its indices never change.

#include "chart/trend/CCutIndexGroup.h"

class CCutMulIndex : public CCutIndexGroup {
    DECLARE_DYNCREATE(CCutMulIndex)
public:
    static constexpr int kIndexCount = 6;
    static constexpr DWORD kRowSplitterId = 0x10000;
    static constexpr DWORD kFirstColumnSplitterId = 0x11000;
    static constexpr DWORD kSecondColumnSplitterId = 0x11001;

    CCutMulIndex() = default;
    CCutMulIndex(const RECT& rect, CStockInfo* stock, CKxView* view);

    void SetUpRegion(const PageRegionArgs& args) override;
    BOOL IsKindOfClass() const override;
    // The stock switch only sets the figures up again.
    CStockInfo* SetStock(CStockInfo* stock) override;
    // Columns of a third of the width, rows of half the height.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    // The six stock records; loading builds the figures again.
    void Serialize(CArchive& ar) override;

private:
    void CreateFigures(CKxView* view);
    // The six indices from the sub-market's first index + 3, skipping
    // records without a name and "2D01".
    void ChooseStocks(const CStockInfo* stock);
};
