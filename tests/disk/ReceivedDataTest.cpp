/*
 * Feeds received answers to the provider and checks that the files they leave behind let it answer
 * the matching offline requests with the same bytes. A round trip is an Install followed by an
 * Ask, and several installs in one test show that one type does not disturb what another stored.
 * The last two tests turn this round: answers that are cut short, have unequal length fields or
 * name an unlisted stock must leave the program folder exactly as it was.
 */
#include <cstring>

#include "comm/PacketTypes.h"
#include "disk/files/MarketRecordFiles.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace received_data_test {

const StockCode kStock = Code(0x1101, "600001");
const StockCode kIndex = Code(0x1100, "1A0001");
// An empty code stands for the whole market type in the requests and answers that concern no
// single stock.
const StockCode kMarket = Code(0x1101, "");
// The day before AddMarket's default trade date of 20240315, so it counts as a stored day and not
// as today.
constexpr std::int32_t kYesterday = 20240314;

WORD TypeOf(const std::string& packet) {
    WORD type = 0;
    std::memcpy(&type, packet.data(), sizeof type);
    return type;
}

// Received data goes into an empty program folder that has only the
// market's record file, as the market-data start-up leaves it.
class InstallRoundTripTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        // No quotes are stored here, unlike with AddQuotedMarket, so values in a later answer can
        // only come from an install.
        ASSERT_TRUE(SaveMarketCodeTable(AddMarket(0x1100, {{0x1100, "1A0001"}, {0x1101, "600001"}}), FALSE));
    }
    // A request naming the stock at offset 20, as trend and tick requests do.
    static Packet StockRequest(WORD type, const StockCode& code) { return Packet(type, code).At(20, code); }
    // Installs the answer and asks the request: the answer comes back whole.
    void ExpectRoundTrip(const std::string& answer, const std::string& request) {
        Install(answer);
        EXPECT_TRUE(SameBytes(Ask(request), answer)) << std::hex << TypeOf(answer);
    }
};

// Minute values of the index types: m0, m1, the halves of m6, the low
// half of m7, then two zero bytes.
std::string IndexCounts(int minutes, int seed) {
    std::string values;
    // Four values are 16 bytes; the last two are cut off and replaced by zeros, which keeps a
    // minute at 16 bytes. The seed moves with the minute, so neighbouring minutes differ.
    for (int i = 0; i < minutes; ++i) values += Values(4, seed + i).substr(0, 14) + std::string(2, '\0');
    return values;
}

TEST_F(InstallRoundTripTest, QuotesComeBackAsReceived) {
    // The stock's entry takes 8 + 24 + 112 = 144 bytes, which puts the index at 164; with 20 body
    // values that one ends at 276.
    const Packet answer = Packet(0x0201, kStock)
                              .At(16, std::int16_t{2})
                              .Raw(20, Bytes(kStock) + Values(6, 100) + Values(28, 200))
                              .Raw(164, Bytes(kIndex) + Values(6, 300) + Values(20, 400));
    Install(answer);
    const std::string got = Ask(Packet(0x0201, kStock).At(16, std::int16_t{2}).Raw(20, CodeBytes({kStock, kIndex})));
    // The reply may be longer than the installed packet, so the common part is compared first and
    // the rest must be zeros.
    ASSERT_GE(got.size(), answer.Bytes().size());
    EXPECT_EQ(got.substr(0, answer.Bytes().size()), answer.Bytes());
    EXPECT_EQ(got.find_first_not_of('\0', answer.Bytes().size()), std::string::npos);
}

TEST_F(InstallRoundTripTest, RankingAnswersComeBackFromTheir81Files) {
    // Two categories of three rows: six 16-byte cells.
    const Packet answer = Packet(0x0205, kMarket)
                              .At(16, WORD{0x0005})
                              .At(18, std::int16_t{3})
                              .At(22, std::int16_t{5})
                              .Raw(24, Values(24, 1));
    // The request sets nine category bits, but the answer has to come back with 0x0005, the two
    // categories installed. The 3 and the 5 that the answer holds at 18 and 22 are asked for at 22
    // and 26.
    const Packet request = Packet(0x0205, kMarket)
                               .At(16, std::int16_t{2})
                               .At(20, WORD{0x1101})
                               .At(22, std::int16_t{3})
                               .At(24, WORD{0x01FF})
                               .At(26, std::int16_t{5})
                               .Size(36);
    ExpectRoundTrip(answer, request);
}

TEST_F(InstallRoundTripTest, EveryTrendTypeKeepsItsOwnMinuteValues) {
    // 24 bytes of head and 112 of body follow the 20-byte start, so the minutes begin at 156, two
    // values for each of the 240.
    const Packet prices = Packet(0x0301, kStock)
                              .At(16, std::int16_t{240})
                              .Raw(20, Values(6, 10))
                              .Raw(44, Values(28, 50))
                              .Raw(156, Values(480, 1000));
    ExpectRoundTrip(prices, StockRequest(0x0301, kStock));
    EXPECT_EQ(prices.Bytes().size(), 156u + 1920u);
    const Packet volumes = Packet(0x0303, kStock).At(16, std::int16_t{240}).Raw(20, Values(480, 5000));
    ExpectRoundTrip(volumes, StockRequest(0x0303, kStock));
    // This type has a single value per minute, against two in 0x0301 and 0x0303.
    const Packet m5 = Packet(0x060B, kStock).At(16, std::int16_t{240}).Raw(20, Values(240, 9000));
    ExpectRoundTrip(m5, StockRequest(0x060B, kStock));
    // The later merges left the prices alone.
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0301, kStock)), prices));
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0303, kStock)), volumes));

    // Twenty body values fill 16 to 95, then come the minute count at 96 and 16 bytes per minute
    // from 100.
    const Packet counts = Packet(0x0702, kIndex).Raw(16, Values(20, 70)).At(96, std::int16_t{240}).Raw(100, IndexCounts(240, 3));
    ExpectRoundTrip(counts, StockRequest(0x0702, kIndex));
    // 0x0705 carries what 0x0702 does.
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0705, kIndex)).substr(2), counts.Bytes().substr(2)));
    // The values at 16 now start from 80 instead of 70, so the round trip fails if the ones from
    // 0x0702 are kept. A minute here is three values, in 0x0706 below four.
    const Packet m8 = Packet(0x0704, kIndex).Raw(16, Values(20, 80)).At(96, std::int16_t{240}).Raw(100, Values(720, 4));
    ExpectRoundTrip(m8, StockRequest(0x0704, kIndex));
    const Packet both = Packet(0x0706, kIndex).Raw(16, Values(20, 80)).At(96, std::int16_t{240}).Raw(100, Values(960, 4));
    ExpectRoundTrip(both, StockRequest(0x0706, kIndex));
}

TEST_F(InstallRoundTripTest, TodaysTicksComeBackFromTheDataArea) {
    // Ten ticks of six values; the request names the same number at offset 28.
    const Packet answer = Packet(0x0603, kStock).At(16, std::int32_t{10}).Raw(20, Values(60, 7));
    ExpectRoundTrip(answer, StockRequest(0x0603, kStock).At(28, std::int16_t{10}));
}

TEST_F(InstallRoundTripTest, StoredDaysComeBackFromTheHistoryFiles) {
    // The 31 values fill 16 to 139 first; the date and the minute count are then written over
    // them, so these calls must keep their order. Five minutes of five values follow from 140.
    const Packet trend = Packet(0x0304, kStock)
                             .Raw(16, Values(31, 900))
                             .At(16, kYesterday)
                             .At(136, std::int16_t{5})
                             .Raw(140, Values(25, 3));
    ExpectRoundTrip(trend, StockRequest(0x0304, kStock).At(28, kYesterday));
    // Today is not stored, so one day back is the newest day.
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0304, kStock).At(28, std::int32_t{-1})), trend));
    // A main index's day with its average rate is the same stored day.
    std::string averaged = trend;
    // Swaps the type at the front and leaves every other byte as installed.
    std::memcpy(averaged.data(), &kPacketAverageTrendDay, sizeof kPacketAverageTrendDay);
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0309, kStock).At(28, kYesterday)), averaged));

    // Head and body fill 16 to 151, the count lies at 152 and four ticks of six values follow from
    // 156.
    const Packet quotedTicks = Packet(0x0305, kStock)
                                   .Raw(16, Values(6, 10))
                                   .Raw(40, Values(28, 20))
                                   .At(152, std::int32_t{4})
                                   .Raw(156, Values(24, 500));
    ExpectRoundTrip(quotedTicks, StockRequest(0x0305, kStock));
    const Packet ticks = Packet(0x0601, kStock).At(16, std::int32_t{3}).Raw(20, Values(18, 50));
    ExpectRoundTrip(ticks, StockRequest(0x0601, kStock));
    // Four records of 16 bytes, against 24 bytes for a tick of 0x0601 above.
    const Packet records16 = Packet(0x0605, kStock).At(16, std::int16_t{4}).Raw(20, Values(16, 70));
    ExpectRoundTrip(records16, StockRequest(0x0605, kStock));
    // The 0x0605 records have a file of their own: the ticks stay.
    EXPECT_TRUE(SameBytes(Ask(StockRequest(0x0601, kStock)), ticks));

    // Three records of 24 values, 96 bytes each. The word 3 and the date lie at 18 and 20 in the
    // answer, but the request has them at 30 and 32.
    const Packet bso = Packet(0x0602, kStock)
                           .At(18, WORD{3})
                           .At(20, kYesterday)
                           .At(24, std::int32_t{3})
                           .Raw(28, Values(72, 80));
    ExpectRoundTrip(bso, StockRequest(0x0602, kStock).At(30, WORD{3}).At(32, kYesterday));
}

TEST_F(InstallRoundTripTest, FinanceAndMassDataComeBackFromTheirFiles) {
    // Two records of 40 values, 160 bytes each; the request needs nothing beyond the stock in its
    // private key.
    const Packet finance = Packet(0x0802, kStock).At(16, std::int16_t{2}).Raw(20, Values(80, 5));
    ExpectRoundTrip(finance, Packet(0x0802, kStock));

    std::string records;
    // A record is 4 + 2 + 18 = 24 bytes with the stock type at offset 4. Both records carry
    // 0x1101, the type the request asks for, so both must come back.
    for (int i = 0; i < 2; ++i) records += Values(1, i) + Bytes(WORD{0x1101}) + Values(5, 60 + i).substr(0, 18);
    const std::string block = Values(32, 11);
    const Packet mass = Packet(0x0901, kMarket).Raw(16, block).At(144, std::int32_t{2}).Raw(148, records);
    // The 128-byte block lies at 16 in the answer but at 24 in the request, followed there by a
    // count of one type and the type itself.
    ExpectRoundTrip(mass, Packet(0x0901, kMarket).Raw(24, block).At(152, std::int32_t{1}).At(156, WORD{0x1101}));
}

TEST_F(InstallRoundTripTest, MalformedAnswersChangeNothingAndAreLogged) {
    const std::string tick = Values(6, 1);
    // Nearly all of these claim more data than they carry: 0x0301 names 10 minutes, 80 bytes, and
    // has 40; 0x0802 names two records of 160 bytes and has one. The second 0x0304 packet differs:
    // its single minute is complete, but its date is 0, and that is logged with the same message.
    const Packet malformed[] = {
        Packet(0x0201, kStock).At(16, std::int16_t{2}).Raw(20, Bytes(kStock) + Values(34, 1) + Bytes(kStock)),
        Packet(0x0205, kMarket).At(16, WORD{3}).At(18, std::int16_t{2}).Raw(24, Values(8, 1)),
        Packet(0x0301, kStock).At(16, std::int16_t{10}).Raw(156, Values(10, 1)),
        Packet(0x0603, kStock).At(16, std::int32_t{5}).Raw(20, tick + tick),
        Packet(0x0704, kIndex).At(96, std::int16_t{3}).Raw(100, Values(6, 1)),
        Packet(0x0304, kStock).At(16, kYesterday).At(136, std::int16_t{5}).Raw(140, Values(10, 1)),
        Packet(0x0304, kStock).At(16, std::int32_t{0}).At(136, std::int16_t{1}).Raw(140, Values(5, 1)),
        Packet(0x0305, kStock).At(152, std::int16_t{4}).Raw(156, tick),
        Packet(0x0601, kStock).At(16, std::int16_t{3}).Raw(20, tick + tick),
        Packet(0x0605, kStock).At(16, std::int16_t{4}).Raw(20, Values(12, 1)),
        Packet(0x0602, kStock).At(20, kYesterday).At(24, std::int32_t{3}).Raw(28, Values(48, 1)),
        Packet(0x0802, kStock).At(16, std::int16_t{2}).Raw(20, Values(40, 1)),
        Packet(0x0901, kMarket).At(144, WORD{2}).Raw(148, Values(6, 1)),
        Packet(0x0202, kMarket).At(24, DWORD{100}).Raw(28, Values(4, 1)),
    };
    const auto before = ProgramFiles();
    for (const Packet& answer : malformed) {
        Install(answer);
        CString line;
        // Type and length together tell the packets apart in the log; the two of type 0x0304 are
        // 180 and 160 bytes long.
        line.Format("离线数据包长度错误:类型%04X,长度%d", static_cast<unsigned>(TypeOf(answer)),
                    static_cast<int>(answer.Bytes().size()));
        EXPECT_TRUE(Logged(line)) << std::hex << TypeOf(answer);
    }
    // Compared once after the whole list, so a failure here does not tell which packet changed a
    // file.
    EXPECT_EQ(ProgramFiles(), before);
}

TEST_F(InstallRoundTripTest, OnlyAWholeDescriptorOfAKnownStockIsInstalled) {
    const Packet answer = Packet(0x0802, kStock).At(16, std::int16_t{1}).Raw(20, Values(40, 5));
    const auto before = ProgramFiles();
    // The two length fields differ.
    EXPECT_EQ(Send(answer, 0x0C11, static_cast<DWORD>(answer.Bytes().size() + 1)), 0);
    EXPECT_EQ(LastError(), "一般性错误");
    // The lengths agree this time, but the market table does not list 600099.
    Install(Packet(0x0802, Code(0x1101, "600099")).At(16, std::int16_t{1}).Raw(20, Values(40, 5)));
    EXPECT_EQ(ProgramFiles(), before);
    // Asks for the listed stock, whose data came with the refused descriptor, to show that none of
    // it can be read back.
    EXPECT_TRUE(Ask(Packet(0x0802, kStock)).empty());
}

}  // namespace received_data_test
}  // namespace disktest
