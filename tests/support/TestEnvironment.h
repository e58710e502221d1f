#pragma once
// What every test program shares: a fixed time zone, the pinned fonts, and
// for each test a fresh temporary program folder and the virtual clock.

#include <filesystem>
#include <functional>

namespace testsupport {

// The program folder of the running test (created before it starts,
// removed after it ends).
const std::filesystem::path& ProgramFolder();

// Layers that cache state per program folder register a reset here; it
// runs before each test.
void AddPerTestReset(std::function<void()> reset);

}  // namespace testsupport
