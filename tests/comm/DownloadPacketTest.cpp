/*
 * Checks download packets against their layout in bytes. Requests are compared as whole strings
 * with the output of SpelledRequest, which writes the same fields one by one, so a moved, missing
 * or resized field shows up. Answers are built once and read back through a PacketReader at the
 * named offsets.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/DownloadPacket.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace {

namespace dp = downloadpacket;

// The request as the layout spells it, field by field.
std::string SpelledRequest(DWORD key, WORD kind, DWORD period, DWORD start, DWORD end, DWORD password, BYTE flags,
                           const std::vector<StockCode>& codes) {
    // The fixed fields take 46 bytes before the codes and 16 after them, and a code takes 8. One
    // code thus gives 46 + 8 + 16 = 70 bytes, and two give 78.
    plat::ByteWriter out;
    out.U16(kPacketDownload);
    out.Zeros(2);
    out.U32(key);
    out.Zeros(8);
    // This word is the number of codes plus 5: 5 without codes, 6 for one and 7 for two. The plain
    // number follows later as a 32-bit field.
    out.U16(static_cast<WORD>(codes.size() + 5));
    out.Zeros(2);
    out.U16(kind);
    out.U32(period);
    out.U32(start);
    out.U32(end);
    out.U32(password);
    out.U8(flags);
    out.Zeros(3);
    out.U32(static_cast<DWORD>(codes.size()));
    // The codes go out as they lie in memory, so the size and field order of StockCode are part of
    // the layout.
    for (const StockCode& code : codes) out.Bytes(&code, sizeof code);
    out.Zeros(16);
    return out.Take();
}

TEST(DownloadPacketTest, RequestsAreLaidOutByteForByte) {
    StockCode market;
    market.marketType = 0x1100;
    StockCode stock;
    stock.marketType = 0x1101;
    stock.SetCode("600000");

    // 日线 with 全部补充 for one market: the whole history.
    const std::string days = dp::BuildRequest({.key = 0x10203, .flags = 0x03, .codes = {market}});
    EXPECT_EQ(days.size(), 70u);
    // Fields left out of the request show their defaults here: kind 1, period 0x10, both times
    // 0xFFFFFFFF and password 0.
    EXPECT_EQ(days, SpelledRequest(0x10203, 1, 0x10, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0x03, {market}));

    // 1分钟数据 from 15 to 16 May 2012 with a password, for two codes.
    const std::uint32_t start = dp::MakeMinuteTimeNumber(2012, 5, 15, 0);
    // The year counts from 1990, followed by two digits each for month and day and four for the
    // time: 2012 gives 22, so 16 May at 2400 is 22 05 16 2400. Such numbers exceed a signed 32-bit
    // value.
    const std::uint32_t end = dp::MakeMinuteTimeNumber(2012, 5, 16, 2400);
    EXPECT_EQ(start, 2205150000u);
    EXPECT_EQ(end, 2205162400u);
    const std::string minutes = dp::BuildRequest(
        {.key = 7, .period = dp::kPeriodMinute, .start = start, .end = end, .password = 1234, .codes = {market, stock}});
    EXPECT_EQ(minutes, SpelledRequest(7, 1, 0xC0, 2205150000u, 2205162400u, 1234, 0x02, {market, stock}));

    const std::string list = dp::BuildMarketListRequest(9, 0x03);
    EXPECT_EQ(list, SpelledRequest(9, 128, 0, 0, 0, 0, 0x03, {}));
}

TEST(DownloadPacketTest, AnswersCarryTheirHeadAndData) {
    StockCode stock;
    stock.marketType = 0x1101;
    stock.SetCode("600000");
    const std::string answer = dp::BuildAnswer(stock, dp::kAnswerMerge, 0x10, 3, "abc");
    const PacketReader reader(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(reader.Type(), kPacketDownload);
    EXPECT_EQ(reader.CodeAt(8), stock);
    EXPECT_EQ(reader.Get<WORD>(dp::kAnswerCodeAt), dp::kAnswerMerge);
    EXPECT_EQ(reader.Get<WORD>(dp::kAnswerPeriodAt), 0x10);
    EXPECT_EQ(reader.Get<DWORD>(dp::kAnswerLengthAt), 3u);
    EXPECT_EQ(reader.BytesFrom(dp::kAnswerDataAt), "abc");
}

}  // namespace
