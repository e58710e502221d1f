#pragma once
// The option board's store: the option records of all contract months,
// strike group by strike group (a call and a put of one strike share a
// group key), and per contract month the range of its records.

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/base/WinTypes.h"

// An 83-byte packed option record, read by offset.
struct OptionRecord {
    static constexpr std::size_t kSize = 83;
    static constexpr std::size_t kKindAt = 14;
    static constexpr std::size_t kStrikeAt = 15;

    std::array<BYTE, kSize> bytes{};

    std::uint32_t GroupKey() const { return Read<std::uint32_t>(0); }
    bool IsPut() const { return bytes[kKindAt] == 'P'; }
    float Figure(std::size_t offset) const { return Read<float>(offset); }
    void SetFigure(std::size_t offset, float value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }

private:
    template <class T>
    T Read(std::size_t offset) const {
        T value{};
        if (offset + sizeof value <= kSize) std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

// A contract month: a tag the board does not read, and its first and last
// record (inclusive).
struct OptionMonth {
    std::int32_t tag = 0;
    std::int32_t first = 0;
    std::int32_t last = -1;
};
