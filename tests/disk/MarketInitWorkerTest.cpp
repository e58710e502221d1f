/*
 * Sends market initialisation answers to the worker and judges the outcome by the run log, the
 * market tables and the saved files. Process queues a packet and waits until its closing line
 * stands in the log, and only then do the tests look at the tables. The log grows through a test,
 * so one that repeats an answer must wait for a higher count each time. The answers are built from
 * Market, which describes a market with one sub-market and one stock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "comm/SubMarketCommands.h"
#include "disk/road/MarketInitWorker.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/QuoteRows.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/ui/WaitUntil.h"

namespace disktest {
namespace {

using testsupport::AnswerPackets;
using testsupport::InitMarket;

// The value 0x1234 is the checksum that the log later shows as CRC:1234.
InitMarket Market(const char* name, WORD type, const char* code, const char* stockName, std::int32_t date = 20240315) {
    // The sub-market type is the market type with its lowest bit set, so 0x1100 gives 0x1101.
    // Tests look stocks up under that type, not under the market's.
    const WORD subType = static_cast<WORD>(type | 1);
    return {name, type, date, 0x1234, {{"A股", subType, 1, 0}}, {{stockName, subType, code, 1000, 5}}};
}

class MarketInitWorkerTest : public DiskTest {
protected:
    // Queues the answer and waits for its summary in the run log (that many
    // times there).
    static void Process(const std::string& packet, const char* summaryEnd, int times = 1) {
        QueueInitAnswer(PacketReader(packet.data(), static_cast<int>(packet.size())), HWND());
        // A failed wait ends only this function, not the calling test, so later checks may then
        // fail as well. The log is printed to show how far the worker got.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Occurrences(ReadRunLog(), summaryEnd) >= times; },
                                           "the initialisation summary"))
            << ReadRunLog();
    }
    // Counts matches that do not overlap, as the search goes on behind each match. The part must
    // not be empty, or the search would stay in place.
    static int Occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
        return count;
    }
    static CStockInfo* Find(WORD type, const char* code) {
        const StockCode wanted = Code(type, code);
        return FindStockByCode(&wanted, FALSE);
    }
};

TEST_F(MarketInitWorkerTest, AnAnswerRebuildsItsMarketsSavesThemAndLogsTheSummary) {
    Process(AnswerPackets::MarketInit({Market("上海", 0x1100, "600000", "浦发银行"), Market("深圳", 0x1200, "000001", "平安银行")}),
            "当前包初始化==全部==成功!");
    const std::string log = ReadRunLog();
    EXPECT_NE(log.find("收到==请求初始化包==市场个数：2 -包含市场:上海(1100)"), std::string::npos) << log;
    EXPECT_NE(log.find("市场2:深圳(1200), Date:20240315, Count:1, CRC:1234"), std::string::npos) << log;
    ASSERT_NE(Find(0x1101, "600000"), nullptr);
    ASSERT_NE(Find(0x1201, "000001"), nullptr);
    // Commands are numbered once for the class, right after its first
    // market: the new Shenzhen table waits for the next numbering.
    EXPECT_GT(GetSubMarketCommand(GetMarketTable(0x1100), 0x1101), 0);
    EXPECT_EQ(GetSubMarketCommand(GetMarketTable(0x1200), 0x1201), 0);
    for (WORD type : {0x1100, 0x1200}) {
        // ReadProgramFile gives "<missing>" for a file that is not there, so this shows that both
        // markets were saved.
        EXPECT_NE(ReadProgramFile(GetInitDatFilePath(*GetMarketTable(type), "int")), "<missing>");
    }
}

TEST_F(MarketInitWorkerTest, MalformedAnswersAreLoggedAndSkipped) {
    PacketWriter noMarkets;
    noMarkets.Bytes(AnswerPackets::MarketInit({Market("上海", 0x1100, "600000", "浦发银行")}));
    RequestHeader header = noMarkets.Header();
    // Clears the low byte, which holds the number of markets, and keeps the high byte: 0x0101
    // would become 0x0100. The market's data still follows, but the answer must be refused.
    header.count = static_cast<std::int16_t>(header.count & 0xFF00);
    noMarkets.SetHeader(header);
    Process(noMarkets.Data(), "非法初始化包");

    InitMarket rejected = Market("上海", 0x1100, "600000", "浦发银行");
    // A trade date of 0 is what gets this market refused; the rest of it is valid.
    rejected.tradeDate = 0;
    std::string truncated = AnswerPackets::MarketInitBlock(Market("北京", 0x1300, "830001", "某某"));
    // The cut block goes last in the packet, so the missing 8 bytes do not shift a market behind
    // it.
    truncated.resize(truncated.size() - 8);
    const std::string packet = AnswerPackets::MarketInit(
        {AnswerPackets::MarketInitBlock(rejected), AnswerPackets::MarketInitBlock(Market("深圳", 0x1200, "000001", "平安银行")),
         truncated},
        true);
    // Three markets came and one was taken, so one bad market does not stop the next. The final
    // true in the packet makes it a pushed answer, which the log words differently from a
    // requested one.
    Process(packet, "当前包初始化--部分(3/1)--成功!");
    EXPECT_NE(ReadRunLog().find("收到==主推初始化包"), std::string::npos);
    // The refused market still has a table, though without stocks, while the cut one has none at
    // all.
    EXPECT_EQ(GetMarketTable(0x1100)->GetStockCount(), 0);
    EXPECT_NE(Find(0x1201, "000001"), nullptr);
    EXPECT_EQ(GetMarketTable(0x1300), nullptr);
}

// A login again the same day sends the market again: the record file keeps
// the day's quotes, which an offline start shows; a new day, or another
// list of stocks, starts it afresh.
TEST_F(MarketInitWorkerTest, AMarketOfTheDayHeldKeepsItsQuotesAndANewDayStartsAfresh) {
    // Gives -1 when the row cannot be read, so that 0 means a record which is there but holds no
    // quote. The tables are locked while the row is read.
    const auto lastPrice = [] {
        const MarketTableLock lock = LockMarketTables();
        QuoteRow row;
        return ReadQuoteRow(Code(0x1101, "600000"), row) == QuoteRead::kRead ? row.body[3] : -1;
    };
    StockQuoteBody body{};
    body.last = 1234;
    const char* done = "当前包初始化==全部==成功!";
    const std::string held = AnswerPackets::MarketInit({Market("上海", 0x1100, "600000", "浦发银行")});
    Process(held, done, 1);
    StoreTrendData(Code(0x1101, "600000"), &body, nullptr, nullptr, 0, nullptr, 0);
    ASSERT_EQ(lastPrice(), 1234);

    Process(held, done, 2);
    EXPECT_EQ(lastPrice(), 1234) << "the same day keeps its quotes";
    Process(AnswerPackets::MarketInit({Market("上海", 0x1100, "600001", "邯郸钢铁")}), done, 3);
    // The first list has to come back before the check, since 600000 has no record while the
    // market lists 600001 alone.
    Process(held, done, 4);
    EXPECT_EQ(lastPrice(), 0) << "other stocks started the file afresh";
    // Puts the price back, so that the 0 below can come only from the new date.
    StoreTrendData(Code(0x1101, "600000"), &body, nullptr, nullptr, 0, nullptr, 0);
    Process(AnswerPackets::MarketInit({Market("上海", 0x1100, "600000", "浦发银行", 20240318)}), done, 5);
    EXPECT_EQ(lastPrice(), 0) << "a new day starts without quotes";
}

}  // namespace
}  // namespace disktest
