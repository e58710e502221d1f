#pragma once
// The options a program folder's sample was written with, kept in
// "Setting\SampleMarket.ini", so that a program playing the sample's open
// days builds the same model.

#include <optional>

#include "sample/SampleOptions.h"

class SampleDescription {
public:
    // Writes the options with their last date resolved (the last trading
    // day on or before it; today's when there is none); false when the
    // file could not be written.
    static bool Write(const SampleOptions& options);
    // The options of the folder's sample; nullopt when it has none or the
    // file is damaged.
    static std::optional<SampleOptions> Read();
};
