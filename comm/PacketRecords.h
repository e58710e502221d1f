#pragma once
// Records of one layout (comm/PacketLayouts.h) one after the other inside a
// packet, as PacketReader::Records gives them: at most the count the packet
// said, cut to the whole records it holds, so a count read from a packet
// never reads past its end. Each record is copied out, so a layout needs no
// alignment.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/base/WinTypes.h"

template <class T>
class PacketRecords {
    static_assert(std::is_trivially_copyable_v<T>, "a record layout is plain bytes");

public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T;

        explicit Iterator(const BYTE* at) : at_(at) {}
        T operator*() const { return RecordAt(at_); }
        Iterator& operator++() {
            at_ += sizeof(T);
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const BYTE* at_;
    };

    // held: the bytes from first to the packet's end; said: the count the
    // packet gives (a negative one holds nothing).
    PacketRecords(const BYTE* first, std::size_t held, std::int64_t said)
        : first_(first),
          size_(said > 0 ? std::min(static_cast<std::size_t>(said), held / sizeof(T)) : 0),
          whole_(said >= 0 && size_ == static_cast<std::size_t>(said)) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Whether the packet holds every record its count said.
    bool Whole() const { return whole_; }

    T operator[](std::size_t i) const { return RecordAt(first_ + i * sizeof(T)); }
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + size_ * sizeof(T)); }

private:
    static T RecordAt(const BYTE* at) {
        T record;
        std::memcpy(&record, at, sizeof record);
        return record;
    }

    const BYTE* first_;
    std::size_t size_;
    bool whole_;
};
