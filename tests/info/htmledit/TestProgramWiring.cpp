// What the program's wiring sets from the libraries this test program
// links, for every test.

#include "chart/core/ChartServices.h"
#include "chart/kline/KLineFigureParts.h"
#include "tests/frame/FrameTestWiring.h"
#include "tests/info/InfoTestWiring.h"
#include "tests/support/TestWiring.h"

namespace {

[[maybe_unused]] const bool regionPartsWired =
    testsupport::WireForTheRun<RegionParts*>(GetChartServices().regionParts, &KLineFigureParts::Instance());
[[maybe_unused]] const bool informationWired = infotest::WireInformationForTheRun();
[[maybe_unused]] const bool pageFramesWired = frametest::WirePageFramesForTheRun();

}  // namespace
