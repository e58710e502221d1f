/*
 * Checks the one-byte number that marks requests and the tests that decide from a packet's first
 * bytes whether it answers the latest request and of which type it is.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/RequestIndexApi.h"

namespace frametest {
namespace {

TEST(RequestIndexTest, AnswersOfTheLatestRequestAndTheirTypes) {
    const BYTE start = GetCurrentRequestIndex();
    for (int i = 0; i < 256; ++i) NextRequestIndex(1);
    EXPECT_EQ(GetCurrentRequestIndex(), start) << "wraps at 256";
    const BYTE current = NextRequestIndex(1);
    // A packet of 20 zero bytes with the type in bytes 0 and 1 and the sequence number in byte 2.
    const auto answer = [](WORD type, BYTE sequence) {
        std::string packet(20, '\0');
        std::memcpy(packet.data(), &type, 2);
        packet[2] = static_cast<char>(sequence);
        return packet;
    };
    // Type 0x0201 counts as current only with the latest number. 0x0A06 and 0x0A01 count whatever
    // their number is, and a packet of one byte is refused by every test.
    const struct {
        std::string packet;
        BOOL current;
        BOOL codeList;  // IsAnswerType with type 0
        BOOL type0A06;
    } cases[] = {
        {answer(0x0201, current), TRUE, FALSE, FALSE},
        {answer(0x0201, static_cast<BYTE>(current + 1)), FALSE, FALSE, FALSE},
        {answer(0x0A06, static_cast<BYTE>(current + 7)), TRUE, FALSE, TRUE},
        {answer(0x0A01, 0), TRUE, TRUE, FALSE},
        {"\x01", FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        const int length = static_cast<int>(c.packet.size());
        EXPECT_EQ(IsCurrentAnswer(c.packet.data(), length), c.current) << length;
        EXPECT_EQ(IsAnswerType(c.packet.data(), length, 0), c.codeList);
        EXPECT_EQ(IsAnswerType0A06(c.packet.data(), length), c.type0A06);
    }
    EXPECT_TRUE(IsAnswerType(cases[0].packet.data(), 20, 0x0201));
    EXPECT_FALSE(IsCurrentAnswer(nullptr, 20));
    EXPECT_FALSE(IsAnswerType(nullptr, 20, 0));
    EXPECT_EQ(GetAnswerSwitch(), 1);
}

}  // namespace
}  // namespace frametest
