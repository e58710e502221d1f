/*
 * Packs an answer packet behind a 12-byte header and unpacks it again. Both sizes travel in the
 * header, so they can be checked before anything is inflated.
 */
#include "platform/net/AnswerCompressionApi.h"

#include <zlib.h>

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/base/WinTypes.h"
#include "platform/core/InflateApi.h"

namespace plat {
namespace {

constexpr WORD kCompressedType = 0x8001;
constexpr std::size_t kCompressedHeaderSize = 12;

}  // namespace

std::string CompressAnswer(std::string_view packet) {
    // compressBound gives the worst-case size; compress2 then overwrites packedSize with the bytes
    // really used, and the resize drops the rest.
    uLongf packedSize = compressBound(packet.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(packet.data()),
              packet.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    ByteWriter writer;
    writer.U16(kCompressedType);
    writer.Zeros(2);
    writer.I32(static_cast<INT>(packed.size()));
    writer.I32(static_cast<INT>(packet.size()));
    writer.Bytes(packed);
    return writer.Take();
}

std::string InflateAnswer(std::string_view compressed) {
    ByteReader reader(compressed);
    reader.Seek(4);
    const INT packedSize = reader.I32();
    const INT size = reader.I32();
    // Has counts from behind the header: a stated 40 needs 40 more bytes. Negative sizes must be
    // refused before the casts, which would make them huge.
    if (!reader.Ok() || packedSize <= 0 || size <= 0 || !reader.Has(static_cast<std::size_t>(packedSize))) return {};
    // The stated size claims no memory before the bytes come out.
    return InflateExact(compressed.substr(kCompressedHeaderSize, static_cast<std::size_t>(packedSize)),
                        static_cast<std::size_t>(size))
        .value_or(std::string());
}

}  // namespace plat
