#pragma once
// Trend figures laid out for tests: a figure of n slots and a fixed row
// count over a 400 x 200 rectangle, a region that hosts them with its own
// axis range and mode, updates of the series, and the painter fixture's
// settings and recording DC.

#include "chart/core/CKxDrawObj.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendUpdate.h"
#include "tests/chart/core/ChartPainterFixture.h"

namespace trendtest {

template <class Figure>
class SizedFigure : public Figure {
public:
    SizedFigure() : Figure(CRect(0, 0, 400, 200), CRect(0, 0, 0, 0), 0) {}
    // n slots (all shown) and rows fixed rows.
    void Size(int slots, int rows) {
        this->m_nValueCount = slots;
        this->SetRowCount(rows, 1);
        this->SetBarWidth(2, nullptr, nullptr, slots);
    }
};

class FakeTrendRegion : public CKxDrawObj, public TrendRegionHost {
public:
    double* GetTrendAxisRange() override { return &range; }
    BYTE* GetTrendAxisMode() override { return &mode; }
    int DrawTrendTitle(CChartPainter* painter) override {
        titlePainter = painter;
        return titleEnd;
    }
    void GetBarUnits(int* divisor, int* decimals) const override {
        *divisor = 1000;
        *decimals = 2;
    }
    void MoveOverlays(const RECT& rect) override { movedTo = rect; }

    double range = 0.0;
    BYTE mode = 0;
    int titleEnd = 170;
    CChartPainter* titlePainter = nullptr;
    CRect movedTo;
};

// An update of count slots, changed from firstChanged on, around base.
inline TrendUpdate UpdateOf(int count, int firstChanged = 0, int base = 0,
                            const TrendLineStrategy* lines = nullptr) {
    TrendUpdate update;
    update.count = count;
    update.firstChanged = firstChanged;
    update.base = base;
    update.lines = lines;
    return update;
}

}  // namespace trendtest
