#pragma once
// A request packet as the offline provider received it: the 20-byte
// request header (16-bit type, 8-bit sequence, 8-bit route, 32-bit key,
// 8-byte private key, 16-bit count, 16-bit option) and its payload. Every
// read is checked against the packet's length: a field beyond the end
// reads as zero.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "comm/StockCode.h"
#include "disk/RequestPayload.h"
#include "platform/base/WinTypes.h"

class RequestPacket {
public:
    // A negative length counts as an empty packet.
    RequestPacket(const void* data, int length);

    const BYTE* Data() const { return data_; }
    std::size_t Length() const { return length_; }
    // Whether n bytes from offset lie inside the packet.
    bool Holds(std::size_t offset, std::size_t n) const { return offset <= length_ && n <= length_ - offset; }

    template <class T>
    T Get(std::size_t offset) const {
        T value{};
        if (Holds(offset, sizeof value)) std::memcpy(&value, data_ + offset, sizeof value);
        return value;
    }
    WORD Type() const { return Get<WORD>(0); }
    std::int16_t Count() const { return Get<std::int16_t>(16); }
    StockCode CodeAt(std::size_t offset) const { return Get<StockCode>(offset); }
    // The text from offset up to its terminating zero or the packet's end.
    std::string_view TextAt(std::size_t offset) const;
    // The same within a field of size bytes.
    std::string_view TextAt(std::size_t offset, std::size_t size) const;

    // The header is whole and the payload as long as the count says: 8
    // bytes per entry for a positive count, the count's magnitude (and at
    // least 8) for a negative one.
    bool IsComplete() const;
    // Whether count entries of entrySize bytes from offset lie inside.
    bool HoldsEntries(std::size_t offset, int count, std::size_t entrySize) const;
    // Writes the run-log line of a packet whose counts do not fit its length.
    void LogMalformed() const;

private:
    const BYTE* data_;
    std::size_t length_;
};
