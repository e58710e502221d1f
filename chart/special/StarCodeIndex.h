#pragma once
// The stars of the star field by stock code: an open-addressed table of
// the codes' eight bytes, so that a push finds the star of each of its
// records with about one memory access.

#include <cstdint>
#include <vector>

#include "comm/StockCode.h"

class StarCodeIndex {
public:
    // Empties the index and makes room for count codes.
    void Reset(std::size_t count);
    // Adds the code's star; a code held already keeps its first star.
    void Add(const StockCode& code, int star);
    // The star of the code, -1 for none.
    int Find(const StockCode& code) const {
        if (m_slots.empty()) return -1;
        const std::uint64_t key = StockCodeKey(code);
        for (std::size_t i = SlotOf(key);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.star < 0) return -1;
            if (slot.key == key) return slot.star;
        }
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        int star = -1;
    };

    void Grow();
    // The first empty slot of the key's run.
    std::size_t Place(std::uint64_t key) const;
    std::size_t SlotOf(std::uint64_t key) const {
        // Fibonacci hashing spreads codes that differ in one character.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    // At most half full, so that a search always meets an empty slot.
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    std::size_t m_count = 0;
};
