// The region parts of the highest figure library the program links and
// the page frames' entries, as the program's wiring sets them, for every
// benchmark.

#include "bench/frame/PageFrameWiring.h"
#include "chart/core/ChartServices.h"
#include "chart/figure/MinuteFigureParts.h"

namespace {

[[maybe_unused]] const bool regionPartsWired = (GetChartServices().regionParts = &MinuteFigureParts::Instance(), true);
[[maybe_unused]] const bool pageFramesWired = benchsupport::WirePageFrames();

}  // namespace
