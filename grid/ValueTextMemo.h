#pragma once
// The texts of recent values, so that a table which writes the same
// prices and volumes over and over (a day of the order queue) formats
// each once. A slot, picked by the value, keeps the last value put in it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"

class ValueTextMemo {
public:
    // The text of `value`: kept, else made by format(value) and kept.
    template <class Format>
    const CString& Text(std::int64_t value, Format&& format) {
        Slot& slot = slots_[static_cast<std::uint64_t>(value) % kSlots];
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
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        std::int64_t value = 0;
        bool filled = false;
        CString text;
    };
    std::array<Slot, kSlots> slots_;
};
