#include "tests/support/quoteserver/AnswerPackets.h"

#include <zlib.h>

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"

namespace testsupport {

std::string AnswerPackets::Answer(WORD type, std::string_view body, DWORD key, SHORT count) {
    plat::ByteWriter writer;
    writer.U16(type);
    writer.Zeros(2);
    writer.U32(key);
    writer.Zeros(8);
    writer.I16(count);
    writer.Zeros(2);
    writer.Bytes(body);
    return writer.Take();
}

std::string AnswerPackets::LoginAnswer(WORD type, DWORD serverId, WORD flags, SHORT count, std::string_view text) {
    plat::ByteWriter writer;
    writer.U16(type);
    writer.Zeros(2);
    writer.U32(serverId);
    writer.U16(type);
    writer.U16(flags);
    writer.Zeros(4);
    writer.I16(count);
    writer.Zeros(2);
    writer.I32(static_cast<INT>(text.size()));
    writer.Bytes(text);
    return writer.Take();
}

std::string AnswerPackets::Compressed(std::string_view packet) {
    uLongf packedSize = compressBound(packet.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(packet.data()),
              packet.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    plat::ByteWriter writer;
    writer.U16(kCompressedType);
    writer.Zeros(2);
    writer.I32(static_cast<INT>(packed.size()));
    writer.I32(static_cast<INT>(packet.size()));
    writer.Bytes(packed);
    return writer.Take();
}

std::string AnswerPackets::Batch(const std::vector<std::string>& packets) {
    plat::ByteWriter writer;
    writer.U16(kBatchType);
    writer.Zeros(14);
    writer.I16(static_cast<SHORT>(packets.size()));
    for (const auto& packet : packets) writer.I16(static_cast<SHORT>(packet.size()));
    for (const auto& packet : packets) writer.Bytes(packet);
    return writer.Take();
}

std::string AnswerPackets::Inflate(std::string_view compressed) {
    plat::ByteReader reader(compressed);
    reader.Seek(4);
    const INT packedSize = reader.I32();
    const INT size = reader.I32();
    if (!reader.Ok() || packedSize <= 0 || size <= 0 || !reader.Has(static_cast<std::size_t>(packedSize))) return {};
    std::string packet(static_cast<std::size_t>(size), '\0');
    uLongf inflated = packet.size();
    if (uncompress(reinterpret_cast<Bytef*>(packet.data()), &inflated,
                   reinterpret_cast<const Bytef*>(compressed.data() + 12), static_cast<uLong>(packedSize)) != Z_OK ||
        inflated != packet.size()) {
        return {};
    }
    return packet;
}

}  // namespace testsupport
