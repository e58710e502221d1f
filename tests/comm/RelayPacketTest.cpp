// The relay packet: the answer as received between a 20-byte head and
// 8 zero bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "comm/RelayPacket.h"

namespace {

template <class T>
T ValueAt(const std::string& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

TEST(RelayPacketTest, AHundredByteAnswerMakesA128BytePacket) {
    std::string answer(100, '\0');
    for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<char>(i + 1);
    const std::string packet = RelayPacket::Build(answer, 123456, 16);
    ASSERT_EQ(packet.size(), 128u);
    EXPECT_EQ(ValueAt<std::uint16_t>(packet, 0), 0x0406);
    EXPECT_EQ(ValueAt<std::int32_t>(packet, 4), 123456);
    EXPECT_EQ(ValueAt<std::uint16_t>(packet, 18), 16);
    EXPECT_EQ(packet.substr(20, 100), answer);
    EXPECT_EQ(packet.substr(120), std::string(8, '\0'));
    EXPECT_EQ(packet.substr(2, 2), std::string(2, '\0'));
    EXPECT_EQ(packet.substr(8, 10), std::string(10, '\0'));

    // One packet serves every target: only the password changes.
    std::string next = packet;
    RelayPacket::SetPassword(next, -5);
    EXPECT_EQ(ValueAt<std::int32_t>(next, 4), -5);
    EXPECT_EQ(next.substr(8), packet.substr(8));
}

}  // namespace
