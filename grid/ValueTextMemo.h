#pragma once
// The texts of recent values, so that a table which writes the same
// prices and volumes over and over (a day of the order queue) formats
// each once. A slot, picked by the value, keeps the last value put in it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

class ValueTextMemo {
public:
    explicit ValueTextMemo(std::size_t slots) : slots_(slots > 0 ? slots : 1) {}

    // The text of `value`: kept, else made by format(value) and kept.
    template <class Format>
    const CString& Text(std::int64_t value, Format&& format) {
        Slot& slot = slots_[static_cast<std::uint64_t>(value) % slots_.size()];
        if (!slot.filled || slot.value != value) {
            slot.text = format(value);
            slot.value = value;
            slot.filled = true;
        }
        return slot.text;
    }
    // Forgets every text, when the values are to be written differently.
    void Clear();

private:
    struct Slot {
        std::int64_t value = 0;
        bool filled = false;
        CString text;
    };
    std::vector<Slot> slots_;
};
