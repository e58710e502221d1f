/*
 * Checks the market table registry, the stock list and indexes inside a table, and the lookups
 * built on both. Tables are registered under a market type; a lookup picks tables by type, finds a
 * position through the code, name or initials index and turns it into a record. Some lookups fall
 * back to one shared current stock when nothing matches. That record outlives the tables, so a
 * test that changes it must put it back. The last test runs lookups while another thread rebuilds
 * a table.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "comm/CStockInfoEx.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/PageWord.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MarketBuilder;

class MarketTableTest : public commtest::MarketTablesTest {};

CMarketTable* AddShanghai() {
    // Positions run on across the sub-markets: the index is 0 and the A shares are 1 to 3. The
    // code with a leading space at position 2 is there for the stepping test.
    return MarketBuilder(0x1100)
        .SubMarket("上证指数", 0, {{"1A0001", "上证指数"}})
        .SubMarket("上证A股", 1, {{"600000", "浦发银行  "}, {" 60001", "空白"}, {"600004", "白云机场"}})
        .Register();
}

TEST_F(MarketTableTest, FindMarketTableFallsBackToTheClassTable) {
    CMarketTable* shenzhen = MarketBuilder(0x1200).Register();
    CMarketTable* stocks = MarketBuilder(0x1000).Register();
    EXPECT_EQ(FindMarketTable(0x1200), shenzhen);
    // FindMarketTable tries the exact type and then the class 0x1000, passing over 0x1200, whereas
    // GetMarketTable ignores the last digit and finds 0x1200.
    EXPECT_EQ(FindMarketTable(0x1203), stocks);
    EXPECT_EQ(GetMarketTable(0x1203), shenzhen);
    EXPECT_EQ(FindMarketTable(0x2100), nullptr);
    EXPECT_EQ(FindMarketTable(0), nullptr);
}

TEST_F(MarketTableTest, RegisteringATakenTypeKeepsTheFirstTable) {
    CMarketTable* first = MarketBuilder(0x1100).Register();
    // A second table for 0x1100 does not replace the first, and the caller gets the first one
    // back.
    EXPECT_EQ(RegisterMarketTable(std::make_unique<CMarketTable>(0x1100)), first);
    EXPECT_EQ(RegisterMarketTable(std::make_unique<CMarketTable>(0)), nullptr);
    EXPECT_EQ(RegisterMarketTable(nullptr), nullptr);
    // The sub-market digit is ignored, so 0x1105 removes the table of 0x1100.
    EXPECT_TRUE(RemoveMarketTable(0x1105));
    EXPECT_FALSE(RemoveMarketTable(0x1100));
    EXPECT_EQ(FindMarketTable(0x1100), nullptr);
}

TEST_F(MarketTableTest, WalksVisitBucketsInOrderNewestFirst) {
    // Buckets: 0x1200 -> 16, 0x1100 and 0x1210 -> 0, 0x8100 (sign-widened) -> 7.
    for (WORD type : {0x1200, 0x1100, 0x8100, 0x1210}) MarketBuilder(type).Register();
    std::vector<WORD> walked;
    // The bucket numbers agree with shifting the type right by four bits and taking the remainder
    // by 17: 0x1200 gives 288 and then 16, 0x1210 gives 289 and then 0. Returning false lets the
    // walk go on.
    WalkMarketTables([&](CMarketTable& table) {
        walked.push_back(table.marketType);
        return false;
    });
    EXPECT_EQ(walked, (std::vector<WORD>{0x1210, 0x1100, 0x8100, 0x1200}));

    std::vector<WORD> stockTypes;
    // The types come back in ascending order, not walk order, and 0x8100 is left out as another
    // class.
    EXPECT_EQ(CollectMarketTypes(0x1000, stockTypes), 3);
    EXPECT_EQ(stockTypes, (std::vector<WORD>{0x1100, 0x1200, 0x1210}));
    std::vector<CMarketTable*> forex;
    EXPECT_EQ(CollectMarketTables(0x8000, forex), 1);
    EXPECT_EQ(forex[0]->marketType, 0x8100);
}

TEST_F(MarketTableTest, StockListGrowsAndShrinksKeepingRecordAddresses) {
    CMarketTable table(0x1100);
    EXPECT_FALSE(table.ResizeStocks(0));
    EXPECT_FALSE(table.HasStockList());
    ASSERT_TRUE(table.ResizeStocks(3));
    CStockInfo* second = table.GetStock(1);
    ASSERT_TRUE(table.ResizeStocks(2));
    EXPECT_EQ(table.GetStockCount(), 2);
    EXPECT_EQ(table.GetStockListSize(), 3);  // never shrinks here
    EXPECT_EQ(table.GetStock(1), second);
    EXPECT_EQ(table.GetStock(3), nullptr);
    EXPECT_EQ(table.GetStock(-1), nullptr);

    // The list already holds 3 records, so nothing grows and the result is 0. Growing to 4 makes a
    // list of 5, and SetStockCount(1) below leaves 2: both keep one record beyond the number asked
    // for, unlike ResizeStocks.
    EXPECT_EQ(table.GrowStocks(2), 0);
    EXPECT_EQ(table.GrowStocks(4), 4);
    EXPECT_EQ(table.GetStockListSize(), 5);
    table.SetStockCount(1);
    EXPECT_EQ(table.GetStockCount(), 1);
    EXPECT_EQ(table.GetStockListSize(), 2);

    table.ClearStocks();
    EXPECT_FALSE(table.HasStockList());
    EXPECT_EQ(table.GetStockCount(), 0);
    EXPECT_EQ(dynamic_cast<CStockInfoEx*>(CMarketTable(0x1100).GetStock(0)), nullptr);
    // A table of type 0x1400 holds the extended record class.
    CMarketTable blocks(0x1400);
    blocks.ResizeStocks(1);
    EXPECT_NE(dynamic_cast<CStockInfoEx*>(blocks.GetStock(0)), nullptr);
}

TEST_F(MarketTableTest, IndexesAreCaseAndTrailingSpaceTolerant) {
    CMarketTable table(0x1100);
    table.ResizeStocks(3);
    table.AddStockKeys("1A0001", "上证指数", "SZZS", 0);
    table.AddStockKeys("600000", "浦发银行", "PFYH", 1);
    // The name and initials of the duplicate stay out as well, as the searches for them below
    // show.
    table.AddStockKeys("600000", "重复", "CF", 2);  // same code: not indexed

    EXPECT_EQ(table.FindIndex("1a0001", 0, kFindByCode), 0);
    EXPECT_EQ(table.FindIndex("1A0001", 0, kFindByCode), 0);
    EXPECT_EQ(table.FindIndex("600000xyz", 0, kFindByCode), 1);  // six characters
    EXPECT_EQ(table.FindIndex("浦发银行  ", 0, kFindByName), 1);
    EXPECT_EQ(table.FindIndex("pfyh", 0, kFindByInitials), 1);
    EXPECT_EQ(table.FindIndex("重复", 0, kFindByName), kStockNotFound);
    EXPECT_EQ(table.FindIndex("CF", 0, kFindByInitials), kStockNotFound);
    // The last flag set chooses the index.
    EXPECT_EQ(table.FindIndex("PFYH", 0, kFindByCode | kFindByInitials), 1);
    EXPECT_EQ(table.FindIndex("600000", 0, 0x8), kStockNotFound);
    EXPECT_EQ(table.FindIndex("", 0, kFindByCode), kStockNotFound);
    EXPECT_EQ(table.FindIndex(nullptr, 0, kFindByCode), kStockNotFound);

    CMarketTable formerNames(0xF000);
    formerNames.ResizeStocks(1);
    formerNames.AddStockKeys("600000", "x", "x", 0);
    EXPECT_EQ(formerNames.FindIndex("600000", 0, kFindByCode), kStockNotFound);
}

TEST_F(MarketTableTest, LookupsFindRecordsOrFallBackToTheCurrentStock) {
    CMarketTable* shanghai = AddShanghai();
    MarketBuilder(0x1200).SubMarket("深证A股", 1, {{"000001", "平安银行"}}).Register();

    EXPECT_EQ(FindStock("600000", 0x1101, kFindByCode, FALSE), shanghai->GetStock(1));
    EXPECT_EQ(FindStock("浦发银行", 0, kFindByName, FALSE), shanghai->GetStock(1));
    EXPECT_EQ(FindStock("600000", 0x1201, kFindByCode, FALSE), nullptr);

    // With no filling wired, the current stock holds 0x1101 and 000001. TRUE asks for it on a
    // miss, and kFindNoCurrent overrules that.
    CStockInfo* current = FindStock("999999", 0, kFindByCode, TRUE);
    ASSERT_EQ(current, GetCurrentStock());
    EXPECT_EQ(current->code.marketType, 0x1101);
    EXPECT_EQ(current->code.GetCode(), "000001");
    EXPECT_EQ(FindStock("999999", 0, kFindByCode | kFindNoCurrent, TRUE), nullptr);

    StockCode code = commtest::MakeCode(0x1201, "000001");
    EXPECT_EQ(FindStockByCode(&code, FALSE)->GetName(), "平安银行");
    EXPECT_EQ(FindStockByCode(nullptr, TRUE), GetCurrentStock());
    code.SetCode("000002");
    EXPECT_EQ(FindStockInfo(&code), GetCurrentStock());

    CMarketTable* table = nullptr;
    // table is an output: it receives the market that held the match, or null on a miss.
    EXPECT_EQ(FindStockInMarket(table, "000001", 0, kFindByCode), 0);
    EXPECT_EQ(table->marketType, 0x1200);
    EXPECT_EQ(FindStockInMarket(table, "nothing", 0, kFindByCode), kStockNotFound);
    EXPECT_EQ(table, nullptr);
}

TEST_F(MarketTableTest, SpecialTablesAreSearchedOnlyWhenAsked) {
    CreateSpecialMarketTables();
    CMarketTable* blocks = FindMarketTable(0x1400);
    ASSERT_NE(blocks, nullptr);
    ASSERT_NE(FindMarketTable(0xF000), nullptr);
    blocks->ResizeStocks(1);
    blocks->GetStock(0)->code.SetCode("BK0001");
    blocks->AddStockKeys("BK0001", "板块", "BK", 0);
    AddShanghai();

    CMarketTable* table = nullptr;
    // The any-market searches leave out the special tables, and the type 0x1400 in the next call
    // does not narrow its search. FindStock with type 0 does reach them.
    EXPECT_EQ(FindStockInAnyMarket(table, "BK0001", 0, kFindByCode), kStockNotFound);
    EXPECT_EQ(FindStockInAnyMarketRecord("600004", 0x1400, kFindByCode)->GetName(), "白云机场");
    EXPECT_EQ(FindSpecialMarketStock("BK0001", kFindByCode), blocks->GetStock(0));
    EXPECT_EQ(FindSpecialMarketStock("600000", kFindByCode), nullptr);
    EXPECT_EQ(FindStock("BK0001", 0, kFindByCode, FALSE), blocks->GetStock(0));

    // The four are the Shanghai records. The block record is not counted, even under the class
    // 0x1000 that 0x1400 shares.
    EXPECT_EQ(CollectMarketStocks(nullptr, 0), 4);
    std::vector<CStockInfo*> stocks;
    EXPECT_EQ(CollectMarketStocks(&stocks, 0x1000), 4);
    EXPECT_EQ(stocks[1]->code.GetCode(), "600000");
}

TEST_F(MarketTableTest, StepsThroughASubMarketWrappingAndSkippingBlankCodes) {
    AddShanghai();
    // A shares: positions 1-3, position 2 has a code starting with a space.
    EXPECT_EQ(NextStockInSubMarket("600000", 0x1101, kFindByCode)->code.GetCode(), "600004");
    // From position 3 the step wraps to 1, and backwards from 1 it wraps to 3.
    EXPECT_EQ(NextStockInSubMarket("600004", 0x1101, kFindByCode)->code.GetCode(), "600000");
    EXPECT_EQ(PrevStockInSubMarket("600000", 0x1101, kFindByCode)->code.GetCode(), "600004");
    // A step that would come back to its start gives null rather than the same record.
    EXPECT_EQ(NextStockInSubMarket("1A0001", 0x1100, kFindByCode), nullptr);  // alone in its sub-market
    EXPECT_EQ(NextStockInSubMarket("nothing", 0x1101, kFindByCode), nullptr);
    // A text outside the sub-market steps into it rather than looping.
    EXPECT_EQ(NextStockInSubMarket("1A0001", 0x1101, kFindByCode)->code.GetCode(), "600000");
}

TEST_F(MarketTableTest, SpecialIndexKindsAndCodes) {
    const StockCode shenzhen = GetIndexCodeForKind(26);
    EXPECT_EQ(shenzhen.marketType, 0x1200);
    EXPECT_EQ(shenzhen.GetCode(), "2A01  ");
    EXPECT_EQ(GetIndexCodeForKind(16).GetCode(), "1B0007");
    EXPECT_EQ(GetIndexCodeForKind(99).marketType, 0xFFFF);
    EXPECT_EQ(GetIndexCodeForKind(99).GetCode(), "");
    // The page words that name their index are the ones with a standard
    // index: not the index trend of a record of its own (40).
    for (std::uint32_t word = 0; word < 300; ++word) {
        EXPECT_EQ(pageword::NamesItsIndex(word), GetIndexCodeForKind(static_cast<int>(word)).marketType != 0xFFFF) << word;
    }

    // The two mappings are not inverse: kind 26 gives 2A01, yet 2A01 gives 27. Case is ignored,
    // and text after the sixth character does not count.
    EXPECT_EQ(GetIndexKindOfCode("2a01  "), 27);
    EXPECT_EQ(GetIndexKindOfCode("1A0001xx"), 18);
    EXPECT_EQ(GetIndexKindOfCode("1B0007"), -1);

    struct Case {
        WORD type;
        const char* code;
        int kind;
    };
    // Only the index sub-markets, here 0x1100 and 0x110E, give a kind of their own; 0x1101, 0x1000
    // and null give 96. 1B0007 gets 40 although GetIndexKindOfCode returns -1 for it.
    for (const Case& c : {Case{0x1100, "1A0001", 18}, Case{0x1100, "1B0007", 40}, Case{0x1101, "1A0001", 96},
                          Case{0x110E, "2A03", 29}, Case{0x1000, "1A0001", 96}}) {
        const StockCode code = commtest::MakeCode(c.type, c.code);
        EXPECT_EQ(GetIndexCodeKind(&code), c.kind) << std::hex << c.type << " " << c.code;
    }
    EXPECT_EQ(GetIndexCodeKind(nullptr), 96);

    AddShanghai();
    EXPECT_EQ(FindIndexStock(18)->GetName(), "上证指数");
    EXPECT_EQ(FindIndexStock(26), nullptr);
}

TEST_F(MarketTableTest, TheWiredFillingFillsTheCurrentStock) {
    // A lambda used as a plain function pointer cannot capture, hence the static counter. It is
    // reset so that repeated runs in one process start from 0.
    static int calls = 0;
    calls = 0;
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) {
        ++calls;
        record->code.SetCode("600036");
    };
    EXPECT_EQ(GetCurrentStock()->code.GetCode(), "600036");
    EXPECT_EQ(calls, 1);
    // A miss runs the filling again, although the last argument is FALSE.
    FindStockByCodeText("nothing", 0, kFindByCode, FALSE);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GetCurrentStock()->code.GetCode(), "600036");
    GetCommServices().fillCurrentStock = nullptr;
    // The shared record goes back to 000001, which the fallback test above expects to find.
    GetCurrentStock()->code.SetCode("000001");
}

// The initialisation worker re-sizes a table (rebuilding its indexes) under
// the lock while lookups run; the sanitizers catch a lookup reading an
// index being replaced, and no lookup may miss.
TEST_F(MarketTableTest, LookupsRunSafelyWhileATableIsRebuilt) {
    CMarketTable* table = AddShanghai();
    CStockInfo* record = table->GetStock(1);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 300; ++round) {
            // The lock covers both calls, because ResizeStocks leaves the index without 600000
            // until AddStockKeys puts it back. It is released at the end of a round, so lookups
            // get their turn.
            const MarketTableLock lock = LockMarketTables();
            // Sizes cycle through 4, 5 and 6, so position 1 stays in the list and its record keeps
            // the address that the lookups are compared with.
            table->ResizeStocks(static_cast<WORD>(4 + round % 3));
            table->AddStockKeys("600000", "浦发银行", "PFYH", 1);
        }
        done = true;
    });
    int misses = 0;
    while (!done) misses += FindStock("600000", 0, kFindByCode, FALSE) != record;
    worker.join();
    EXPECT_EQ(misses, 0);
}

}  // namespace
