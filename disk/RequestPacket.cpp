/*
 * Checks offsets, counts and texts against a received packet's length. The bytes stay the
 * caller's: the packet and the texts it returns point into them and must not outlive them.
 */
#include "disk/RequestPacket.h"

#include <algorithm>
#include <cstring>

#include "foundation/RunLog.h"

namespace requestpacket {

// The payload a negative count asks for never goes below this.
constexpr std::size_t kMinimumNegativePayload = 8;

}  // namespace requestpacket

RequestPacket::RequestPacket(const void* data, int length)
    : data_(static_cast<const BYTE*>(data)),
      length_(data != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0) {}

std::string_view RequestPacket::TextAt(std::size_t offset) const {
    if (offset >= length_) return {};
    const char* text = reinterpret_cast<const char*>(data_ + offset);
    return std::string_view(text, strnlen(text, length_ - offset));
}

std::string_view RequestPacket::TextAt(std::size_t offset, std::size_t size) const {
    const std::string_view text = TextAt(offset);
    return text.substr(0, std::min(text.size(), size));
}

bool RequestPacket::IsComplete() const {
    if (length_ < kRequestHeaderSize) return false;
    // A count of 5 needs 20 + 40 = 60 bytes, -3 needs 20 + 8 = 28 and -100 needs 20 + 100 = 120.
    const int count = Count();
    if (count >= 0) return HoldsEntries(kRequestHeaderSize, count, 8);
    const std::size_t payload = static_cast<std::size_t>(-count);
    return Holds(kRequestHeaderSize, std::max(payload, requestpacket::kMinimumNegativePayload));
}

bool RequestPacket::HoldsEntries(std::size_t offset, int count, std::size_t entrySize) const {
    // The sign is tested first: cast to std::size_t, a negative count would become a huge one.
    return count >= 0 && Holds(offset, static_cast<std::size_t>(count) * entrySize);
}

void RequestPacket::LogMalformed() const {
    CString line;
    line.Format("离线数据包长度错误:类型%04X,长度%d", static_cast<unsigned>(Type()), static_cast<int>(length_));
    WriteRunLog(line);
}
