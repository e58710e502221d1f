#pragma once
// What a trend region hands every trend figure after an answer or a push:
// how many slots hold data, from which slot on they may have changed, the
// previous close and the series the figure draws. The series belong to
// the region; the figures keep the pointers.

#include <cstdint>

struct TrendUpdate {
    // Slots holding data; 0 clears the figure.
    std::int32_t count = 0;
    // First slot whose value may have changed: 0 after a complete
    // update, the previous count minus 1 after a push.
    std::int32_t firstChanged = 0;
    // The previous close, the centre of the price axis.
    std::int32_t base = 0;
    // Passed through from the answer or push: a price above the base and
    // one below it (0 when the region has none).
    std::int32_t extraAbove = 0;
    std::int32_t extraBelow = 0;
    std::int32_t entries = 0;
    // The series, in the order the receiving figure expects.
    void* const* series = nullptr;

    // Entry index of the list, or null past its end.
    template <class T>
    T* Series(int index) const {
        if (series == nullptr || index < 0 || index >= entries)
            return nullptr;
        return static_cast<T*>(series[index]);
    }
};
