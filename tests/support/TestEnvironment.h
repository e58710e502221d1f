#pragma once
// What every test program shares: a fixed time zone, the pinned fonts, and
// for each test a fresh temporary program folder and the virtual clock.

#include <cstdint>
#include <filesystem>
#include <functional>

namespace testsupport {

// Every test starts on 2024-03-15 10:00 in Shanghai.
constexpr std::int64_t kTestUnixTime = 1710468000;

// The program folder of the running test (created before it starts,
// removed after it ends).
const std::filesystem::path& ProgramFolder();

// Layers that cache state per program folder register a reset here; it
// runs before each test.
void AddPerTestReset(std::function<void()> reset);

}  // namespace testsupport
