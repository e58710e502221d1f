#pragma once
// The cost-distribution chart of the right-hand panel (modes 40008 and
// 40041): a region holding one K-line figure that it registers with the
// main data object as a cost figure, so that the K-line page draws the
// moving cost distribution into it. Variant 0 is the default cost figure;
// variant 1 the "testcm" indicator in the region's upper two thirds.

#include "chart/core/CCutBase.h"

class CDrawTechKLine;
class CZelMainBase;

class CCutRCostChart : public CCutBase {
    DECLARE_DYNCREATE(CCutRCostChart)
public:
    static constexpr char kVariantFormula[] = "testcm";

    CCutRCostChart() = default;
    CCutRCostChart(const RECT& rect, const CStockInfo* stock, CKxView* view, int variant);
    // The main data object loses the cost figure of the variant.
    ~CCutRCostChart() override;

    BOOL IsKindOfClass() const override;
    void Serialize(CArchive& ar) override { (void)ar; }
    // Makes the figure of the variant (null for another variant).
    CDrawTechKLine* CreateFigure(int mode);
    void SetUp(int mode) { CreateFigure(mode); }
    // Registers the figure as the variant's cost figure; the figure for a
    // non-zero mode, the region for 0.
    CKxBase* GetFigure(int mode);
    // The figure takes the rectangle (variant 1 its upper two thirds). 0.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    int SetRect(const RECT& rect, CKxView* view) override;
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    // The K-line side fills the figure; answers do not reach it here.
    void OnAnswer(const PacketReader& answer, CKxView* view) override { (void)answer, (void)view; }
    int GetVariant() const { return m_nVariant; }

private:
    CZelMainBase* MainData() const;

    int m_nVariant = 0;
};
