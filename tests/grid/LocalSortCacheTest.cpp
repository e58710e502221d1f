/*
 * Sorts small stock lists through LocalSortCache and checks both the list and the keys it keeps.
 * Codes and names are sorted directly and return no keys, while finance fields build a key array
 * that later calls reuse. The keys depend on the shared finance table, so each test starts with an
 * empty one and drops it at the end. Direction 1 sorts upwards and 0 downwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FinanceData.h"
#include "grid/LocalSortCache.h"
#include "grid/ReportFieldIds.h"

namespace localsort_test {

class LocalSortCacheTest : public ::testing::Test {
protected:
    void SetUp() override { EmptyFinanceData(); }
    void TearDown() override { ClearFinanceData(TRUE); }

    // The fixture owns the stocks through pointers, so the addresses handed out stay valid while
    // stocks_ grows. Lists hold plain pointers to them.
    CStockInfo* Stock(const char* code, const char* name) {
        auto& stock = stocks_.emplace_back(std::make_unique<CStockInfo>());
        stock->code.marketType = 0x1101;
        stock->code.SetCode(code);
        stock->SetName(name);
        return stock.get();
    }
    // Must run before the sort that needs the value, because the sort reads the finance records
    // when it builds its keys.
    void AddEarnings(const CStockInfo* stock, float value) {
        FinanceRecord finance;
        finance.values[kFieldEarningsPerShare - kFieldTotalAssets + 12] = value;
        ASSERT_NE(AddFinanceRecord(stock->code, finance), nullptr);
    }
    // A null entry shows as "-", which makes leading slots and missing records visible in the
    // comparisons.
    static std::vector<std::string> Codes(const LocalSortCache::StockList& list) {
        std::vector<std::string> codes;
        for (const CStockInfo* stock : list) codes.push_back(stock ? std::string(stock->code.CodeView()) : "-");
        return codes;
    }

    std::vector<std::unique_ptr<CStockInfo>> stocks_;
    LocalSortCache cache_;
};

TEST_F(LocalSortCacheTest, NamesAndCodesSortByTheirBytesBehindTheLeadingEntries) {
    CStockInfo* a = Stock("600003", "Beta");
    CStockInfo* b = Stock("000001", "Gamma");
    CStockInfo* c = Stock("300002", "Alpha");
    // One leading entry is reserved, so slot 0 is overwritten with null and takes no part in the
    // sort. That is why stock a, which stood there, is absent from the first result.
    cache_.SetLeadingSource([] { return 1; });
    LocalSortCache::StockList list{a, b, nullptr, c};
    EXPECT_EQ(cache_.SortStocks(&list, kFieldCode, 1), nullptr);
    // The leading entry becomes a null the caller fills; a missing record
    // has an empty key.
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"-", "-", "000001", "300002"}));

    // Stock a is listed twice because its first place is lost to the leading entry. The rest sort
    // downwards by name: Gamma, Beta, Alpha.
    list = {a, b, c, a};
    cache_.SortStocks(&list, kFieldName, 0);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"-", "000001", "600003", "300002"}));
}

// The null entry gets the key -2147483648, below any real earnings, and so comes first going
// upwards. Then follow -1.5, 0 for the stock without a record, and 2.5. The keys keep four entries
// while the list shrinks to three.
TEST_F(LocalSortCacheTest, FinanceSortsOrderMissingRecordsLowestAndKeepTheirKeys) {
    CStockInfo* rich = Stock("600001", "A");
    CStockInfo* none = Stock("600002", "B");  // no finance data: 0
    CStockInfo* poor = Stock("600003", "C");
    AddEarnings(rich, 2.5f);
    AddEarnings(poor, -1.5f);
    LocalSortCache::StockList list{rich, nullptr, none, poor};
    const LocalSortCache::FinanceKeys* keys = cache_.SortStocks(&list, kFieldEarningsPerShare, 1);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 4u);
    EXPECT_EQ(keys->front().value, -2147483648.0);
    // Entries without a record drop out of the list.
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"600003", "600002", "600001"}));
    // A key is found by its position and must belong to the stock asked about. Position 1 holds
    // poor, since the null entry is at 0. A different stock or a position past the end gives 0.
    EXPECT_EQ(cache_.GetFinanceValue(1, poor), -1.5);
    EXPECT_EQ(cache_.GetFinanceValue(1, rich), 0.0);  // another stock's key
    EXPECT_EQ(cache_.GetFinanceValue(9, poor), 0.0);
    EXPECT_EQ(cache_.GetFinanceKeys(kFieldEarningsPerShare), keys);
    EXPECT_EQ(cache_.GetFinanceKeys(kFieldTotalAssets), nullptr);

    // A list of the keys' length: the same order leaves it as the caller
    // filled it; a new order sorts the kept keys, not the list.
    list = {rich, rich, rich, rich};
    EXPECT_EQ(cache_.SortStocks(&list, kFieldEarningsPerShare, 1), keys);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"600001", "600001", "600001", "600001"}));
    // The changed direction rebuilds the list from the kept keys: 2.5, 0, -1.5. The four copies of
    // one stock are discarded and the null entry drops out again.
    cache_.SortStocks(&list, kFieldEarningsPerShare, 0);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"600001", "600002", "600003"}));

    cache_.Clear();
    EXPECT_EQ(cache_.GetFinanceKeys(kFieldEarningsPerShare), nullptr);
}

// A field that is neither text nor finance data returns null and leaves the list as it was. An
// empty list and a null list pointer return null too, even for a field that can be sorted.
TEST_F(LocalSortCacheTest, OtherFieldsAndEmptyListsAreLeftAlone) {
    CStockInfo* a = Stock("600001", "A");
    LocalSortCache::StockList list{a};
    EXPECT_EQ(cache_.SortStocks(&list, kFieldPrice, 1), nullptr);
    EXPECT_EQ(list.size(), 1u);
    LocalSortCache::StockList empty;
    EXPECT_EQ(cache_.SortStocks(&empty, kFieldEarningsPerShare, 1), nullptr);
    EXPECT_EQ(cache_.SortStocks(nullptr, kFieldName, 1), nullptr);
}

}  // namespace localsort_test
