/*
 * Bounds-checked reading of a packet that the reader points into but does not own, so the bytes
 * must outlive the reader and its views and slices. The constructor fixes pointer and length, and
 * reads test their offset against that length before touching a byte. Past the end they give zeros
 * or empty results, so a caller that must tell a short packet from real zeros asks the Holds
 * checks first.
 */
#include "comm/PacketReader.h"

#include <algorithm>
#include <cstring>

#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "foundation/RunLog.h"
#include "platform/net/CommEvent.h"

namespace packetreader {

// The payload a negative count asks for never goes below this.
constexpr std::size_t kMinimumNegativePayload = 8;

}  // namespace packetreader

// Null data forces the length to zero, so the length checks alone keep reads off a null pointer.
PacketReader::PacketReader(const void* data, int length)
    : data_(static_cast<const BYTE*>(data)),
      length_(data != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0) {}

PacketReader PacketReader::Of(const CommEvent* event) {
    if (event == nullptr || event->state != CommEvent::kComplete) return PacketReader(nullptr, 0);
    PacketReader packet(event->packet, event->totalLength);
    packet.report_ = event;
    return packet;
}

RequestHeader PacketReader::Header() const {
    RequestHeader header;
    Copy(0, &header, sizeof header);
    return header;
}

RequestHeader PacketReader::EchoHeader() const {
    RequestHeader header = Header();
    header.count = 0;
    header.option = 0;
    return header;
}

// With 20 bytes held, 8 bytes from offset 16 come out as 4 copied and 4 zeros, and the result is
// false.
bool PacketReader::Copy(std::size_t offset, void* out, std::size_t n) const {
    const std::size_t held = offset < length_ ? std::min(n, length_ - offset) : 0;
    if (held > 0) std::memcpy(out, data_ + offset, held);
    std::memset(static_cast<BYTE*>(out) + held, 0, n - held);
    return held == n;
}

std::string_view PacketReader::TextAt(std::size_t offset) const {
    if (offset >= length_) return {};
    const char* text = reinterpret_cast<const char*>(data_ + offset);
    // The view may end at the packet's end with no zero after it, so it is not a C string.
    return std::string_view(text, strnlen(text, length_ - offset));
}

std::string_view PacketReader::TextAt(std::size_t offset, std::size_t size) const {
    const std::string_view text = TextAt(offset);
    return text.substr(0, std::min(text.size(), size));
}

std::string_view PacketReader::BytesFrom(std::size_t offset) const {
    if (offset >= length_) return {};
    return std::string_view(reinterpret_cast<const char*>(data_ + offset), length_ - offset);
}

// The slice does not inherit the report: its Report() is null.
PacketReader PacketReader::Slice(std::size_t offset, std::size_t n) const {
    if (offset >= length_) return PacketReader(nullptr, 0);
    return PacketReader(data_ + offset, static_cast<int>(std::min(n, length_ - offset)));
}

plat::ByteReader PacketReader::StreamFrom(std::size_t offset) const {
    if (offset >= length_) return plat::ByteReader(nullptr, 0);
    return plat::ByteReader(data_ + offset, length_ - offset);
}

bool PacketReader::IsCurrent() const {
    if (!Holds(offsetof(RequestHeader, requestIndex), 1)) return false;
    return PacketClassOf(Type()) == kPacketClassPush || RequestIndex() == GetCurrentRequestIndex();
}

bool PacketReader::HoldsRequestPayload() const {
    if (!IsComplete()) return false;
    const int count = Count();
    if (count >= 0) return HoldsEntries(kPayloadAt, count, 8);
    // The 16-bit count was widened to int, so negating even -32768 cannot overflow. A count of -3
    // needs 8 bytes, -20 needs 20.
    const std::size_t payload = static_cast<std::size_t>(-count);
    return Holds(kPayloadAt, std::max(payload, packetreader::kMinimumNegativePayload));
}

bool PacketReader::HoldsEntries(std::size_t offset, int count, std::size_t entrySize) const {
    return count >= 0 && Holds(offset, static_cast<std::size_t>(count) * entrySize);
}

// A packet too short for a type is logged as type 0000.
void PacketReader::LogMalformed() const {
    CString line;
    line.Format("离线数据包长度错误:类型%04X,长度%d", static_cast<unsigned>(Type()), static_cast<int>(length_));
    WriteRunLog(line);
}
