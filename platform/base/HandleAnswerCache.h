#pragma once
// One thread's earlier answers about handles, each read from a shared
// table at a version of it. The table bumps its version on every change,
// so an answer counts only while the version it was read at is current.
// Handles are issued in sequence: their low bits spread them over the slots.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

namespace plat {

template <class Answer, std::size_t Slots = 64>
class HandleAnswerCache {
public:
    // The answer kept for the handle at the version, else null.
    const Answer* Find(DWORD handle, std::uint64_t version) const {
        const Slot& slot = slots_[handle % Slots];
        return slot.handle == handle && slot.version == version ? &slot.answer : nullptr;
    }
    void Keep(DWORD handle, std::uint64_t version, const Answer& answer) { slots_[handle % Slots] = {handle, version, answer}; }

private:
    struct Slot {
        DWORD handle = 0;
        // Versions start above 0, so an empty slot never answers.
        std::uint64_t version = 0;
        Answer answer{};
    };
    std::array<Slot, Slots> slots_{};
};

}  // namespace plat
