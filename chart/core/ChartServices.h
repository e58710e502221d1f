#pragma once
// What the chart library asks of the layers above it, one entry each,
// with a default that does what the charts do without it. The program
// fills the entries once as it starts (app/ProgramWiring.cpp) and its
// start-up check names every entry still at its default. A test sets the
// entries it needs and puts the defaults back when it ends.

#include <vector>

#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/StockHolderApi.h"

class RegionParts;

namespace chartservices {

CKxView* NoStockHolder(CZelMainBase* mainObject);

}  // namespace chartservices

struct ChartServices {
    StockHolderQuery findStockHolder = &chartservices::NoStockHolder;
    // The parts of a region that the figure libraries draw (RegionParts.h):
    // the highest linked library's, built on the lower ones'. Without them
    // a region makes no boxes and its figures have no painter flags or
    // marks.
    RegionParts* regionParts = nullptr;
    // The information browser, which the information layer builds
    // (ChartInfoBrowser.h); without it a chart's information opens nothing.
    ChartInfoBrowser openInfoBrowser = nullptr;

    // The names of the entries still at their defaults.
    std::vector<const char*> EmptyEntries() const;
};

ChartServices& GetChartServices();
