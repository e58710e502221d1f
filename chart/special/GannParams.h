#pragma once
// The records the Gann tools exchange with their parameter dialogs: the
// tool fills one, the page view runs the dialog on it, and the tool takes
// back what changed after OK.

#include <cstdint>

struct GannSquareParams {
    double startPrice = 0.0;
    double step = 0.0;
    std::int32_t cellCount = 0;
    // 0 the counter-clockwise spiral, 1 column by column.
    std::int32_t layout = 0;
    // 0 prices rise with the number ("阻力位"), 1 they fall ("支撑位").
    std::int32_t algorithm = 0;
    std::int32_t showNumbers = 0;
};

struct GannHexagonParams {
    double startPrice = 0.0;
    double coefficient = 0.0;
    // YYYYMMDD.
    std::int32_t date = 0;
};

// The tool dialog codes the page view runs them for.
constexpr int kGannSquareDialogCode = 'p';
constexpr int kGannHexagonDialogCode = 'q';
