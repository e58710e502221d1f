// The region parts of the highest figure library the program links, as
// the program's wiring sets them, for every benchmark.

#include "chart/core/ChartServices.h"
#include "chart/figure/MinuteFigureParts.h"

namespace {

[[maybe_unused]] const bool regionPartsWired = (GetChartServices().regionParts = &MinuteFigureParts::Instance(), true);

}  // namespace
