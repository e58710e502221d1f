#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "disk/files/LocalDataPaths.h"
#include "formula/ConditionCalcState.h"
#include "formula/HistoryPrefetch.h"
#include "tests/formula/FormulaDataWindowStub.h"

namespace {

constexpr int kDayPeriodCode = 6;

// More stocks than the reader holds at once, so that it sleeps and is
// woken many times; stock i has i % 5 + 1 bars closing at i.
class HistoryPrefetchTest : public ::testing::Test {
protected:
    static constexpr int kStocks = 300;

    void SetUp() override {
        InitLocalDataPaths();
        for (int i = 0; i < kStocks; ++i) {
            const std::string code = "6" + std::to_string(100000 + i).substr(1);
            CStockInfo& stock = *stocks_.emplace_back(std::make_unique<CStockInfo>());
            ASSERT_TRUE(data_.StoreDayBarShare(stock, code.c_str(), std::vector<int>(i % 5 + 1, i)));
            range_.push_back(&stock);
        }
        state_.PreparePeriod(kDayPeriodCode);
        own_.PreparePeriod(kDayPeriodCode);
    }

    void ReadEveryStock() {
        for (const CStockInfo* stock : range_) ASSERT_NE(own_.ReadHistory(stock->code, 0), nullptr);
    }

    FormulaDataWindowStub data_;
    std::vector<std::unique_ptr<CStockInfo>> stocks_;
    std::vector<const CStockInfo*> range_;
    ConditionCalcState state_{nullptr};
    ConditionCalcState own_{nullptr};
};

TEST_F(HistoryPrefetchTest, EveryStockGetsItsOwnBarsWhetherTheJobIsAheadOrBehind) {
    HistoryPrefetch prefetch({&state_}, range_, 0);
    for (int i = 0; i < kStocks; ++i) {
        // A job that lingers now and then (here reading every stock's bars
        // itself) lets the reader run out of slots and sleep.
        if (i % 97 == 0) ReadEveryStock();
        const auto& bars = prefetch.Take(static_cast<std::size_t>(i));
        ASSERT_EQ(bars.size(), 1u);
        ASSERT_TRUE(bars[0].has_value()) << i;
        ASSERT_EQ(bars[0]->size(), static_cast<std::size_t>(i % 5 + 1)) << i;
        EXPECT_EQ(bars[0]->back().close, i) << i;
    }
}

TEST_F(HistoryPrefetchTest, AJobThatStopsEarlyEndsTheReader) {
    auto prefetch = std::make_unique<HistoryPrefetch>(std::vector<ConditionCalcState*>{&state_}, range_, 0);
    ASSERT_TRUE(prefetch->Take(3)[0].has_value());
    prefetch.reset();
}

}  // namespace
