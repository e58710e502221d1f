#pragma once
// What every test program shares: a fixed time zone, the pinned fonts and
// a fresh temporary program folder for each test.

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
