/*
 * Unpacks compressed answers: UncompressAnswer checks the two sizes and inflates the stream, and
 * InflatedAnswer wraps it for callers that take either kind of packet.
 */
#include "disk/road/CompressedAnswer.h"

#include <string_view>
#include <utility>

#include "platform/base/ByteReader.h"
#include "platform/core/InflateApi.h"

std::optional<std::string> UncompressAnswer(const BYTE* packet, LONG length) {
    if (packet == nullptr || length <= 0) return std::nullopt;
    plat::ByteReader in(packet, static_cast<std::size_t>(length));
    in.Seek(4);
    const std::int32_t compressed = in.I32();
    const std::int32_t size = in.I32();
    if (!in.Ok() || compressed <= 0 || size <= 0 || static_cast<std::size_t>(size) > kMaxInflatedAnswer) {
        return std::nullopt;
    }
    // The stream starts at 12, so a compressed size of 100 needs at least 112 received bytes.
    if (!in.Has(static_cast<std::size_t>(compressed))) return std::nullopt;
    const std::string_view stream(reinterpret_cast<const char*>(packet) + in.Position(), static_cast<std::size_t>(compressed));
    return plat::InflateExact(stream, static_cast<std::size_t>(size));
}

std::optional<PacketReader> InflatedAnswer(const PacketReader& answer, std::string& storage) {
    if (answer.Type() != kPacketCompressed) return answer;
    std::optional<std::string> inflated = UncompressAnswer(answer.Data(), static_cast<LONG>(answer.Length()));
    if (!inflated) return std::nullopt;
    // The returned reader is built on storage's bytes, so storage must outlive it unchanged. An
    // uncompressed answer leaves storage untouched.
    storage = std::move(*inflated);
    return PacketReader(storage.data(), static_cast<int>(storage.size()));
}
