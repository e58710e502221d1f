#pragma once
// Builds the packets a quote server answers with: plain answers led by the
// 20-byte request header, login answers, compressed answers (0x8001) and
// batch answers (0x8FFE).

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace testsupport {

class AnswerPackets {
public:
    static constexpr WORD kCompressedType = 0x8001;
    static constexpr WORD kBatchType = 0x8FFE;
    static constexpr std::size_t kHeaderSize = 20;

    // Header (type at 0, key at 4, count at 16) and body.
    static std::string Answer(WORD type, std::string_view body, DWORD key = 0, SHORT count = 0);
    // The login answer: type, server id at 4, login kind (= type) at 8,
    // flags at 10, count at 16, text length at 20, text at 24.
    static std::string LoginAnswer(WORD type, DWORD serverId, WORD flags, SHORT count, std::string_view text);
    // Type 0x8001: compressed size at 4, packet size at 8, zlib stream at 12.
    static std::string Compressed(std::string_view packet);
    // Type 0x8FFE: count at 16, the lengths from 18, then the packets.
    static std::string Batch(const std::vector<std::string>& packets);
    // The packet of a compressed answer, or empty when it does not inflate.
    static std::string Inflate(std::string_view compressed);
};

}  // namespace testsupport
