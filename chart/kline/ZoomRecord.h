#pragma once
// A zoom of the K-line figures that travels through the page's view to the
// technical-analysis region (key codes 1024 and 1025, the record's address
// in the key message's parameter), which hands it to every figure and
// keeps the saved state it names for Esc.

#include <cstdint>

struct ZoomRecord {
    // Fit a number of bars (value) with the cursor on bar second.
    static constexpr std::uint8_t kFitBars = 1;
    // Set the bar pitch (value) with the cursor on bar second.
    static constexpr std::uint8_t kSetPitch = 2;
    // Add value pixels over the shown bars, which end at second.
    static constexpr std::uint8_t kStepPitch = 3;
    // The pitch (value) before a step, the shown bars ending at second.
    static constexpr std::uint8_t kSavedStep = 4;
    // Empty the region's zoom stack.
    static constexpr std::uint8_t kReset = 5;

    std::uint8_t kind = 0;
    float value = 0.0f;
    float second = 0.0f;
    // The state before this zoom, saved by the region; null in a saved
    // record itself.
    ZoomRecord* next = nullptr;
};
