#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "comm/SubMarketCommands.h"
#include "disk/MarketInitWorker.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/ui/WaitUntil.h"

namespace disktest {
namespace {

using testsupport::AnswerPackets;
using testsupport::InitMarket;

InitMarket Market(const char* name, WORD type, const char* code, const char* stockName) {
    const WORD subType = static_cast<WORD>(type | 1);
    return {name, type, 20240315, 0x1234, {{"A股", subType, 1, 0}}, {{stockName, subType, code, 1000, 5}}};
}

class MarketInitWorkerTest : public DiskTest {
protected:
    // Queues the answer and waits for its summary in the run log.
    static void Process(const std::string& packet, const char* summaryEnd) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        QueueInitAnswer(event, HWND());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ReadRunLog().find(summaryEnd) != std::string::npos; },
                                           "the initialisation summary"))
            << ReadRunLog();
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
        EXPECT_NE(ReadProgramFile(GetInitDatFilePath(*GetMarketTable(type), "int")), "<missing>");
    }
}

TEST_F(MarketInitWorkerTest, MalformedAnswersAreLoggedAndSkipped) {
    std::string noMarkets = AnswerPackets::MarketInit({Market("上海", 0x1100, "600000", "浦发银行")});
    noMarkets[16] = 0;
    Process(noMarkets, "非法初始化包");

    InitMarket rejected = Market("上海", 0x1100, "600000", "浦发银行");
    rejected.tradeDate = 0;
    std::string truncated = AnswerPackets::MarketInitBlock(Market("北京", 0x1300, "830001", "某某"));
    truncated.resize(truncated.size() - 8);
    const std::string packet = AnswerPackets::MarketInit(
        {AnswerPackets::MarketInitBlock(rejected), AnswerPackets::MarketInitBlock(Market("深圳", 0x1200, "000001", "平安银行")),
         truncated},
        true);
    Process(packet, "当前包初始化--部分(3/1)--成功!");
    EXPECT_NE(ReadRunLog().find("收到==主推初始化包"), std::string::npos);
    EXPECT_EQ(GetMarketTable(0x1100)->GetStockCount(), 0);
    EXPECT_NE(Find(0x1201, "000001"), nullptr);
    EXPECT_EQ(GetMarketTable(0x1300), nullptr);
}

}  // namespace
}  // namespace disktest
