#pragma once
// A request or answer packet: the header every packet starts with
// (comm/RequestHeader.h) and what follows it, written by PacketWriter.
// Every read is checked against the packet's length: a field beyond the
// end reads as zero. A receiver gets its packet in OnAnswer, read from the
// report with Of and checked by the receiver's base, and switches on Type().

#include <cstddef>
#include <cstring>
#include <string_view>

#include "comm/PacketRecords.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "platform/base/ByteReader.h"
#include "platform/base/WinTypes.h"

struct CommEvent;

class PacketReader {
public:
    // A negative length counts as an empty packet.
    PacketReader(const void* data, int length);
    // The answer of a "ZEL Comm Data" report: the whole packet when the
    // report carries a complete answer, else an empty packet.
    static PacketReader Of(const CommEvent* event);

    const BYTE* Data() const { return data_; }
    // The report the packet was read from (Of), else null: receivers ask it
    // only where the answer came from (its connection), never for bytes.
    const CommEvent* Report() const { return report_; }
    std::size_t Length() const { return length_; }
    // Whether n bytes from offset lie inside the packet.
    bool Holds(std::size_t offset, std::size_t n) const { return offset <= length_ && n <= length_ - offset; }

    template <class T>
    T Get(std::size_t offset) const {
        T value{};
        if (Holds(offset, sizeof value)) std::memcpy(&value, data_ + offset, sizeof value);
        return value;
    }
    // The header, its bytes past the packet's end zero.
    RequestHeader Header() const;
    // The header's fields, each read on its own: a short packet has a type.
    WORD Type() const { return Get<WORD>(offsetof(RequestHeader, type)); }
    BYTE RequestIndex() const { return Get<BYTE>(offsetof(RequestHeader, requestIndex)); }
    BYTE Route() const { return Get<BYTE>(offsetof(RequestHeader, route)); }
    DWORD Key() const { return Get<DWORD>(offsetof(RequestHeader, key)); }
    StockCode Code() const { return Get<StockCode>(offsetof(RequestHeader, code)); }
    std::int16_t Count() const { return Get<std::int16_t>(offsetof(RequestHeader, count)); }
    std::int16_t Option() const { return Get<std::int16_t>(offsetof(RequestHeader, option)); }
    // The header an answer echoing the request's first 16 bytes starts
    // with: the count and option zero.
    RequestHeader EchoHeader() const;

    StockCode CodeAt(std::size_t offset) const { return Get<StockCode>(offset); }
    // Copies the n bytes from offset, those past the packet's end as zeros;
    // false when the packet does not hold all n.
    bool Copy(std::size_t offset, void* out, std::size_t n) const;
    // The same into a fixed-size field, copied at its size where whole, so
    // that a hot path's copy is inlined.
    template <std::size_t N>
    bool Copy(std::size_t offset, BYTE (&out)[N]) const {
        if (!Holds(offset, N)) return Copy(offset, out, N);
        std::memcpy(out, data_ + offset, N);
        return true;
    }
    // The text from offset up to its terminating zero or the packet's end.
    std::string_view TextAt(std::size_t offset) const;
    // The same within a field of size bytes.
    std::string_view TextAt(std::size_t offset, std::size_t size) const;
    // The bytes from offset to the end, zeros and all.
    std::string_view BytesFrom(std::size_t offset) const;
    // The n bytes from offset, cut to what the packet holds.
    std::string_view Bytes(std::size_t offset, std::size_t n) const { return BytesFrom(offset).substr(0, n); }
    // The n bytes from offset as a packet of their own (a record inside
    // this one), cut to what this packet holds.
    PacketReader Slice(std::size_t offset, std::size_t n) const;
    // A reader of the bytes from offset to the end, for records read one
    // after the other.
    plat::ByteReader StreamFrom(std::size_t offset) const;
    // The count records of layout T from offset (comm/PacketLayouts.h), cut
    // to the whole records the packet holds.
    template <class T>
    PacketRecords<T> Records(std::size_t offset, std::int64_t count) const {
        const std::size_t held = offset < length_ ? length_ - offset : 0;
        return PacketRecords<T>(held > 0 ? data_ + offset : nullptr, held, count);
    }

    // Whether the whole request header is there.
    bool IsComplete() const { return length_ >= kRequestHeaderSize; }
    // Whether the answer belongs to the latest request (its request index
    // is the current one, RequestIndexApi.h); pushes (class 0x0A) always do.
    // False for a packet too short to tell.
    bool IsCurrent() const;
    // The header is whole and the payload as long as a request's count
    // says: 8 bytes per entry for a positive count, the count's magnitude
    // (and at least 8) for a negative one.
    bool HoldsRequestPayload() const;
    // Whether count entries of entrySize bytes from offset lie inside.
    bool HoldsEntries(std::size_t offset, int count, std::size_t entrySize) const;
    // Writes the run-log line of a packet whose counts do not fit its length.
    void LogMalformed() const;

private:
    const BYTE* data_;
    std::size_t length_;
    const CommEvent* report_ = nullptr;
};
