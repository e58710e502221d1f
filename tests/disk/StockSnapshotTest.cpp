/*
 * Checks that a stock snapshot joins the stock's market record with its stored quote, and that
 * there is none for a stock without a record.
 */
#include "disk/files/StockSnapshot.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace stock_snapshot_test {

class StockSnapshotTest : public DiskTest {
protected:
    void TearDown() override {
        FreeProviderAnswerObject();
        DiskTest::TearDown();
    }
};

TEST_F(StockSnapshotTest, ASnapshotNeedsTheStocksRecord) {
    const StockCode stock = Code(0x1101, "600001");
    AddQuotedMarket(0x1100, {{0x1101, "600001", 990}});
    const StockSnapshot* snapshot = BuildStockSnapshot(stock);
    ASSERT_NE(snapshot, nullptr);
    const StoredQuote quote = MakeQuote(stock, 1);
    EXPECT_EQ(snapshot->info.code, stock);
    EXPECT_EQ(snapshot->info.referencePrice, 990);
    EXPECT_EQ(Bytes(snapshot->head), Bytes(quote.head));
    EXPECT_EQ(Bytes(snapshot->body), Bytes(quote.body));
    EXPECT_EQ(snapshot->tradingMinutes, 241);
    EXPECT_EQ(snapshot->earningsPerShare, 0);

    // The first code is missing from a known market; the second belongs to a market that was not
    // added. Both give null rather than an empty snapshot.
    EXPECT_EQ(BuildStockSnapshot(Code(0x1101, "600009")), nullptr);
    EXPECT_EQ(BuildStockSnapshot(Code(0x1301, "300001")), nullptr);
}

}  // namespace stock_snapshot_test
}  // namespace disktest
