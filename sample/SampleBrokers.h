#pragma once
// The sample's Hong Kong brokers, which "broker.ini" in the settings
// folder names, and the broker queue of a Hong Kong security that the
// sample quote server answers with: a few brokers at the best price and at
// each of the next four price steps of either side, changing with the
// minute.

#include <cstdint>
#include <vector>

#include "comm/StockCode.h"

struct SampleQueueItem {
    char seat[4] = {};      // the broker's seat code, four digits
    std::int16_t side = 0;  // 1 bid, 0 ask
    std::int16_t step = 0;  // price steps from the best price
};

class SampleBrokers {
public:
    static constexpr int kSteps = 5;
    static constexpr int kMostPerStep = 3;

    // Writes "broker.ini": the brokers, their names and seat ranges.
    static bool WriteFile();
    // The queue of the code at the minute: the bid side, then the ask side,
    // each step by step.
    static std::vector<SampleQueueItem> Queue(const StockCode& code, int minute);
};
