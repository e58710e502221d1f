#pragma once
// Trend figures laid out for tests: a figure of n slots and a fixed row
// count over a 400 x 200 rectangle, a region that hosts them with its own
// axis range and mode, and the painter fixture's settings and recording
// DC.

#include <cstdint>
#include <utility>
#include <vector>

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

// An update over the series given, in the order the figure expects.
struct UpdateOf {
    UpdateOf(std::vector<void*> list, int count, int firstChanged = 0, int base = 0)
        : series(std::move(list)) {
        update.count = count;
        update.firstChanged = firstChanged;
        update.base = base;
        update.entries = static_cast<int>(series.size());
        update.series = series.data();
    }
    UpdateOf(const UpdateOf&) = delete;
    UpdateOf& operator=(const UpdateOf&) = delete;
    const TrendUpdate* operator->() const { return &update; }
    const TrendUpdate* get() const { return &update; }

    std::vector<void*> series;
    TrendUpdate update;
};

}  // namespace trendtest
