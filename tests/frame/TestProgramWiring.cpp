// What the program's wiring sets from the libraries this test program
// links, for every test.

#include "tests/frame/FrameTestWiring.h"

namespace {

[[maybe_unused]] const bool pageFramesWired = frametest::WirePageFramesForTheRun();

}  // namespace
