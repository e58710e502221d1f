/*
 * Maps stock codes to stars by hashing into a power of two of slots and stepping to the next slot
 * on a collision.
 */
#include "chart/special/StarCodeIndex.h"

void StarCodeIndex::Reset(std::size_t count) {
    // A count of 5 needs 10 slots, so bits ends at 4: 16 slots and a shift of 60.
    int bits = 3;
    while ((std::size_t{1} << bits) < 2 * count) ++bits;
    m_slots.assign(std::size_t{1} << bits, Slot());
    m_mask = m_slots.size() - 1;
    m_shift = 64 - bits;
    m_count = 0;
}

// The star must not be negative, since that marks an empty slot.
void StarCodeIndex::Add(const StockCode& code, int star) {
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    const std::uint64_t key = StockCodeKey(code);
    std::size_t i = SlotOf(key);
    while (m_slots[i].star >= 0) {
        if (m_slots[i].key == key) return;
        i = (i + 1) & m_mask;
    }
    m_slots[i] = {key, star};
    ++m_count;
}

void StarCodeIndex::Grow() {
    const std::vector<Slot> held = std::move(m_slots);
    Reset(m_count + 1);
    for (const Slot& slot : held) {
        if (slot.star < 0) continue;
        m_slots[Place(slot.key)] = slot;
        ++m_count;
    }
}

std::size_t StarCodeIndex::Place(std::uint64_t key) const {
    std::size_t i = SlotOf(key);
    while (m_slots[i].star >= 0) i = (i + 1) & m_mask;
    return i;
}
