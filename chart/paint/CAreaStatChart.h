#pragma once
// The painter every minute figure creates: the chart painter with the data
// window its point mapping uses.

#include "chart/core/CChartPainter.h"

class CAreaStatChart : public CChartPainter {
public:
    using CChartPainter::CChartPainter;

    void SetXYRange(double xMin, double yMin, double xMax, double yMax) override;
};
