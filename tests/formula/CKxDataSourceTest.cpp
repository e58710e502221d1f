/*
 * Pins how CKxDataSource turns raw integer bars into the double series that formulas read. A test
 * hands bars over whole, as an append, as a tail update or on loan, then changes or frees its own
 * copy and reads a series, which shows when the source converts and whose bars it reads. The later
 * tests cover what else hangs on a source: the base source and data window that supply another
 * stock's bars and the finance figures, the owner, the draw area and attached memory blocks. The
 * window stub has to be alive whenever a source is expected to find stocks or figures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "comm/QuoteFields.h"
#include "formula/CKxDataSource.h"
#include "formula/DataSourceOwnerScope.h"
#include "formula/FormulaMarkers.h"
#include "foundation/FoundationServices.h"
#include "foundation/ValueMemory.h"
#include "tests/formula/FormulaDataWindowStub.h"
#include "tests/support/TestWiring.h"

namespace {

// All four prices are the same, so a test that needs them to differ sets a field afterwards.
// Volume comes ahead of amount, in the same order as the divisors of SetKLineData.
KLineRecord RawBar(std::int32_t time, std::int32_t price, std::uint32_t volume, std::int32_t amount,
                   std::int32_t extra) {
    KLineRecord bar{};
    bar.time = time;
    bar.open = bar.high = bar.low = bar.close = price;
    bar.amount = amount;
    bar.volume = volume;
    bar.extra = extra;
    return bar;
}

// The values follow from the index, so a value read back tells which bar and divisor it came from:
// bar 2 has price 1002, volume 200, amount 20 and extra 1002. The time is a plain sum, so a long
// list runs past real calendar dates.
std::vector<KLineRecord> RisingBars(int count) {
    std::vector<KLineRecord> bars;
    for (int i = 0; i < count; ++i) bars.push_back(RawBar(20240101 + i, 1000 + i, 100 * i, 10 * i, 1000 + i));
    return bars;
}

// There is no null check here: the id must have a series, which is not so after an update to no
// bars.
double At(CKxDataSource& source, int id, int i) { return (*source.GetSeries(id))[i]; }

std::vector<std::pair<void*, int>> g_freed;
// Notes the block and then really frees it, so a test can check the order without leaking.
// Afterwards the pointers in g_freed are good for comparing only.
void RecordFree(void* block, int kind) {
    g_freed.emplace_back(block, kind);
    FreeValueMemory(block, kind);
}

TEST(CKxDataSourceTest, BarsAreConvertedWithTheUnitsDividedOut) {
    const KLineRecord bars[] = {
        RawBar(20240102, 10500, 12345, 500, 0),
        RawBar(20240103, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 2500),
        // A minute key beyond 2^31 stays positive.
        RawBar(static_cast<std::int32_t>(3412151430u), 1, 1, 1, 0x7FFFFFFF),
    };
    CKxDataSource source;
    // The divisors are for volume, amount and price, in that order, followed by the decimals and
    // the append flag. Volume 12345 over 100 gives 123 because its fraction is dropped, while
    // close 10500 over 1000 keeps its fraction and gives 10.5.
    EXPECT_EQ(source.SetKLineData(bars, 3, 100, 10, 1000, 2, false), 1);
    EXPECT_EQ(source.Count(), 3);
    EXPECT_EQ(source.Decimals(), 2);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 10.5);
    EXPECT_EQ(At(source, CKxDataSource::kVolume, 0), 123.0);
    EXPECT_EQ(At(source, CKxDataSource::kAmount, 0), 50.0);
    // A zero extra counts as no value, and so does 0x7FFFFFFF in bar 2. Other extras take the
    // price divisor: 2500 over 1000 is 2.5.
    EXPECT_EQ(At(source, CKxDataSource::kExtra, 0), kFormulaInvalid);
    EXPECT_EQ(At(source, CKxDataSource::kExtra, 1), 2.5);
    // Bar 1 holds 0x7FFFFFFF in its prices, volume and amount. That marks a missing value, so it
    // has to become kFormulaInvalid instead of being divided into a huge number.
    for (int id = CKxDataSource::kOpen; id <= CKxDataSource::kAmount; ++id) {
        EXPECT_EQ(At(source, id, 1), kFormulaInvalid) << id;
    }
    EXPECT_EQ(At(source, CKxDataSource::kDate, 2), 3412151430.0);
    EXPECT_EQ(At(source, CKxDataSource::kExtra, 2), kFormulaInvalid);
}

TEST(CKxDataSourceTest, AVolumeDivisorBelowOneCountsAsOne) {
    const KLineRecord bar = RawBar(20240102, 100, 12345, 0, 0);
    CKxDataSource source;
    source.SetKLineData(&bar, 1, -5, 0, 0, 0, false);
    EXPECT_EQ(At(source, CKxDataSource::kVolume, 0), 12345.0);
    // On a fresh source a zero price divisor leaves prices as they are.
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 100.0);
}

TEST(CKxDataSourceTest, AppendConvertsOnlyTheNewBars) {
    std::vector<KLineRecord> bars = RisingBars(101);
    CKxDataSource source;
    source.SetKLineData(bars.data(), 100, 1, 1, 1, 0, false);
    // This change must stay unseen: going from 100 to 101 bars converts bar 100 only, so close 0
    // is still 1000 from the first update.
    bars[0].close = 7;
    source.SetKLineData(bars.data(), 101, 0, 0, 0, -1, true);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 1000.0);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 100), 1100.0);
    // The same count again converts every bar.
    source.SetKLineData(bars.data(), 101, 0, 0, 0, -1, true);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 7.0);

    // An update to no bars leaves null instead of empty series, so callers have to test what
    // GetSeries returns.
    source.SetKLineData(bars.data(), 0, 0, 0, 0, -1, false);
    for (int id = CKxDataSource::kOpen; id <= CKxDataSource::kExtra; ++id) EXPECT_EQ(source.GetSeries(id), nullptr);
    EXPECT_EQ(source.GetSeries(0), nullptr);
    EXPECT_EQ(source.GetSeries(9), nullptr);
}

TEST(CKxDataSourceTest, LentBarsAreReadInPlaceUntilTheNextUpdate) {
    CKxDataSource source;
    // Held by pointer so that the test can free the bars at a chosen moment; a read through the
    // loan after that would touch freed memory.
    auto lent = std::make_unique<std::vector<KLineRecord>>(RisingBars(3));
    source.LendKLineData(lent->data(), 3, 1, 1, 10, 1);
    // Read when first asked for, from the bars as they are then.
    (*lent)[1].close = 2000;
    EXPECT_EQ(At(source, CKxDataSource::kClose, 1), 200.0);
    // An append after lent bars converts the rest from them and copies the
    // new ones whole, so the lent bars may go.
    std::vector<KLineRecord> longer = RisingBars(4);
    // Zero divisors keep the ones in force, here 10 for prices. Close 1 was read from the lent
    // 2000 and stays 200.0 although the longer list has 1001, while open 2 was not read before and
    // still comes out as 1002 / 10 = 100.2.
    source.SetKLineData(longer.data(), 4, 0, 0, 0, -1, true);
    lent.reset();
    longer.assign(4, KLineRecord{});
    EXPECT_EQ(At(source, CKxDataSource::kClose, 1), 200.0);
    EXPECT_EQ(At(source, CKxDataSource::kOpen, 2), 100.2);
    EXPECT_EQ(At(source, CKxDataSource::kOpen, 3), 100.3);

    // A tail update after lent bars is a whole update from a copy.
    std::vector<KLineRecord> again = RisingBars(3);
    source.LendKLineData(again.data(), 3, 0, 0, 0, -1);
    std::vector<KLineRecord> updated = RisingBars(3);
    updated[2].close = 3000;
    source.UpdateBars(updated.data(), 3, 2);
    // Both lists are zeroed before the first read, so 100.0 and 300.0 can only come from the
    // source's own copy.
    again.assign(3, KLineRecord{});
    updated.assign(3, KLineRecord{});
    EXPECT_EQ(At(source, CKxDataSource::kOpen, 0), 100.0);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 2), 300.0);

    // An update to no bars reads none of the lent ones, which may be gone.
    auto gone = std::make_unique<std::vector<KLineRecord>>(RisingBars(3));
    source.LendKLineData(gone->data(), 3, 0, 0, 0, -1);
    gone.reset();
    source.SetKLineData(nullptr, 0, 0, 0, 0, -1, false);
    EXPECT_EQ(source.Count(), 0);
}

TEST(CKxDataSourceTest, EachSeriesTellsWhereItsElementsWithAValueRun) {
    std::vector<KLineRecord> bars = RisingBars(102);
    bars[40].close = 0x7FFFFFFF;
    CKxDataSource source;
    source.SetKLineData(bars.data(), 100, 1, 1, 1, 0, false);
    // The span is half open and starts after the last element without a value: with bar 40
    // missing, close runs from 41 up to, but not including, 100. The good elements before the gap
    // are not part of it.
    const FormulaSeries::ValidSpan& close = source.GetSeries(CKxDataSource::kClose)->Valid();
    EXPECT_EQ(close.first, 41);
    EXPECT_EQ(close.last, 100);
    const FormulaSeries::ValidSpan& open = source.GetSeries(CKxDataSource::kOpen)->Valid();
    EXPECT_EQ(open.first, 0);
    EXPECT_EQ(open.last, 100);
    // Appended bars: those before them still count.
    source.SetKLineData(bars.data(), 101, 0, 0, 0, -1, true);
    EXPECT_EQ(source.GetSeries(CKxDataSource::kClose)->Valid().first, 41);
    EXPECT_EQ(source.GetSeries(CKxDataSource::kClose)->Valid().last, 101);
    bars[101].close = 0x7FFFFFFF;
    // Now the newest bar is the missing one, so the span starts at 102, which is also the count:
    // it is empty.
    source.SetKLineData(bars.data(), 102, 0, 0, 0, -1, true);
    EXPECT_EQ(source.GetSeries(CKxDataSource::kClose)->Valid().first, 102);
}

// A pushed quote changes the last bars: only they are converted again,
// whether the count stays or grows; anything else converts every bar.
TEST(CKxDataSourceTest, UpdatedBarsAreConvertedAgainFromTheFirstChanged) {
    std::vector<KLineRecord> bars = RisingBars(102);
    CKxDataSource source;
    source.SetKLineData(bars.data(), 100, 1, 1, 1, 0, false);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 99), 1099.0);
    bars[0].close = 7;
    bars[99].close = 9;
    // Bar 0 was changed too, but it lies before index 99, so its old value stays. The caller has
    // to name the earliest bar it touched.
    EXPECT_EQ(source.UpdateBars(bars.data(), 100, 99), 1);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 99), 9.0);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 1000.0) << "a bar before the first changed is kept";
    bars[99].close = 11;
    // One bar is changed and one added in the same call: 99 is converted again and 100 for the
    // first time, with volume 100 * 100 = 10000.
    source.UpdateBars(bars.data(), 101, 99);
    EXPECT_EQ(source.Count(), 101);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 99), 11.0);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 100), 1100.0);
    EXPECT_EQ(At(source, CKxDataSource::kVolume, 100), 10000.0);
    source.UpdateBars(bars.data(), 102, 101 + 5);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 7.0) << "a first past the bars is a whole update";
    EXPECT_EQ(source.Count(), 102);
    // The series still tell where their values run.
    bars[101].close = 0x7FFFFFFF;
    source.UpdateBars(bars.data(), 102, 101);
    EXPECT_EQ(source.GetSeries(CKxDataSource::kClose)->Valid().first, 102);
    bars[101].close = 5;
    // With the last bar good again the span has to reach back to 0, so its start cannot simply be
    // carried on from the 102 of the update before.
    source.UpdateBars(bars.data(), 102, 101);
    EXPECT_EQ(source.GetSeries(CKxDataSource::kClose)->Valid().first, 0);
}

// Minutes pushed one at a time in the same units wait to be converted
// until a series is read: read then (or midway), every series and the span
// of its values are those of the same bars given whole.
TEST(CKxDataSourceTest, BarsAppendedOneByOneReadAsTheSameBarsGivenWhole) {
    std::vector<KLineRecord> bars = RisingBars(40);
    // The two gaps are in different series and on both sides of the read at 20 bars: the close
    // span must start at 6 and the volume span at 31.
    bars[5].close = 0x7FFFFFFF;
    bars[30].volume = 0x7FFFFFFF;
    CKxDataSource whole;
    whole.SetKLineData(bars.data(), 40, 10, 10, 100, 2, false);
    CKxDataSource pushed;
    pushed.SetKLineData(bars.data(), 1, 10, 10, 100, 2, false);
    for (int count = 2; count <= 40; ++count) {
        pushed.UpdateBars(bars.data(), count, count - 1);
        // This read converts the volumes of the first 20 bars while other series still wait, so
        // the series stand at different points when the remaining bars arrive.
        if (count == 20) {
            EXPECT_EQ(At(pushed, CKxDataSource::kVolume, 19), At(whole, CKxDataSource::kVolume, 19));
        }
    }
    // Overwrites the bars before the remaining series are read, so whatever was still waiting must
    // have been copied when it was pushed.
    bars.assign(40, RawBar(1, 1, 1, 1, 1));
    for (int id = CKxDataSource::kOpen; id <= CKxDataSource::kExtra; ++id) {
        for (int i = 0; i < 40; ++i) EXPECT_EQ(At(pushed, id, i), At(whole, id, i)) << id << " " << i;
        EXPECT_EQ(pushed.GetSeries(id)->Valid().first, whole.GetSeries(id)->Valid().first) << id;
        EXPECT_EQ(pushed.GetSeries(id)->Valid().last, whole.GetSeries(id)->Valid().last) << id;
    }
}

// Series are converted when first read: bars of an earlier update keep
// that update's divisors and values, whatever happens to the caller's bars.
TEST(CKxDataSourceTest, SeriesReadLateHoldWhatTheirUpdateGave) {
    std::vector<KLineRecord> bars = RisingBars(3);
    CKxDataSource source;
    source.SetKLineData(bars.data(), 2, 1, 1, 100, 0, false);
    bars[0].close = 5;
    bars[1].volume = 7;
    // The append brings new divisors for volume and price, but bars 0 and 1 belong to the earlier
    // update: close 0 is 1000 / 100 = 10 and volume 1 is 100 / 1, without the 5 and 7 written
    // since. Bar 2 takes the new ones: 1002 / 10 = 100.2 and 200 / 10 = 20.
    source.SetKLineData(bars.data(), 3, 10, 0, 10, -1, true);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 10.0);
    EXPECT_EQ(At(source, CKxDataSource::kClose, 2), 100.2);
    EXPECT_EQ(At(source, CKxDataSource::kVolume, 1), 100.0);
    EXPECT_EQ(At(source, CKxDataSource::kVolume, 2), 20.0);

    // A new update that is not read yet leaves the bars it was given.
    source.SetKLineData(bars.data(), 3, 1, 1, 1, 0, false);
    bars.assign(3, RawBar(0, 1, 1, 1, 1));
    EXPECT_EQ(At(source, CKxDataSource::kClose, 0), 5.0);
    EXPECT_EQ(At(source, CKxDataSource::kOpen, 2), 1002.0);
}

TEST(CKxDataSourceTest, EitherIndexBecomesTheIndexOfTheBasesExchange) {
    struct Case {
        const char* code;
        WORD baseMarket;
        const char* result;
    } cases[] = {
        {"1A0001", 0x1201, "2A01"}, {"1a0001", 0x1200, "2A01"}, {"1A0001", 0x1101, "1A0001"},
        {"2A01", 0x1100, "1A0001"}, {"2A01", 0x1201, "2A01"},   {"600000", 0x1200, "600000"},
    };
    // The upper byte of the base's market decides: 0x12 turns either index code into 2A01 and 0x11
    // into 1A0001, with either lower byte used here. The lower-case code is recognised too, and a
    // code that is neither index stays as it is.
    for (const Case& c : cases) {
        SourceStockRecord baseRecord;
        baseRecord.code.marketType = c.baseMarket;
        CKxDataSource base(&baseRecord, CKxDataSource::kDefaultFlags);
        SourceStockRecord record;
        record.code.SetCode(c.code);
        CKxDataSource other(&record, CKxDataSource::kDefaultFlags);
        other.SetBaseSource(&base);
        EXPECT_EQ(other.StockRecord().code.CodeView(), c.result) << c.code << " " << c.baseMarket;
    }
}

TEST(CKxDataSourceTest, LoadingAnotherStockReportsWhatWasMissing) {
    std::vector<KLineRecord> baseBars = RisingBars(3);
    CKxDataSource base;
    base.SetKLineData(baseBars.data(), 3, 1, 1, 1, 0, false);
    SourceStockRecord record;
    record.code.SetCode("600000");
    CKxDataSource other(&record, CKxDataSource::kDefaultFlags);
    EXPECT_EQ(other.LoadOtherStock(""), CKxDataSource::kNoBase);
    other.SetBaseSource(&base);
    // The base alone is not enough: while there is no data window the result is the same as
    // without a base.
    EXPECT_EQ(other.LoadOtherStock(""), CKxDataSource::kNoBase);

    FormulaDataWindowStub window;
    // One bar falls on 20240102, which the base has too, and one on 20240201, which it lacks. The
    // loaded series follow the base's bars: three elements, no value at bar 0, and 1001 / 10 =
    // 100.1 at bar 1.
    window.AddStock(0x1101, "600000", {baseBars[1], RawBar(20240201, 5, 5, 5, 5)}, 10, 2);
    window.AddStock(0x1101, "600001", {}, 10, 2);
    // An empty code stands for the source's own stock, whose record also takes over the market
    // under which the window knows it.
    EXPECT_EQ(other.LoadOtherStock(""), 1);
    EXPECT_EQ(other.StockRecord().code.marketType, 0x1101);
    EXPECT_EQ(other.Count(), 3);
    EXPECT_EQ(At(other, CKxDataSource::kClose, 0), kFormulaInvalid);
    EXPECT_EQ(At(other, CKxDataSource::kClose, 1), 100.1);
    EXPECT_EQ(other.Decimals(), 2);

    EXPECT_EQ(other.LoadOtherStock("600001"), CKxDataSource::kNoBars);
    // No earlier stock's bars are left to be read as this one's.
    EXPECT_EQ(other.GetSeries(CKxDataSource::kClose), nullptr);
    EXPECT_EQ(other.LoadOtherStock("999999"), CKxDataSource::kStockNotFound);
}

TEST(CKxDataSourceTest, FinanceFiguresComeFromTheDataWindow) {
    FormulaDataWindowStub window;
    std::array<float, 40> finance{};
    finance[0] = 1.0f;
    finance[7] = 300.0f;   // B shares
    finance[9] = 5000.0f;  // circulating A shares
    for (const char* code : {"600000", "200001", "1A0001"}) {
        window.AddStock(0x1101, code, {});
        window.SetFinance(code, finance);
    }
    window.AddStock(0x1101, "600002", {});
    struct Case {
        WORD market;
        const char* code;
        double shares;
    } cases[] = {
        {0x1101, "600000", 500000.0},
        {0x1102, "200001", 30000.0},
        // An index has no circulating shares.
        {0x1100, "1A0001", 0.0},
        {0x1101, "600002", kMissingValue},
    };
    // The shares are the finance figure times 100: 5000 gives 500000, and 200001 reads the B share
    // figure, 300 * 100 = 30000. 600002 is known to the window but has no finance record, so it
    // gives kMissingValue and not zero.
    for (const Case& c : cases) {
        SourceStockRecord record;
        record.code.marketType = c.market;
        record.code.SetCode(c.code);
        CKxDataSource source(&record, 0);
        EXPECT_EQ(source.GetCirculatingShares(), c.shares) << c.code;
    }
    SourceStockRecord record;
    record.code.SetCode("600000");
    CKxDataSource source(&record, CKxDataSource::kReloadFinance);
    EXPECT_EQ(source.GetFinanceValue(kFieldCirculatingAShares), 5000.0);
    // The number of requests shows the caching: a second read of the same figure must not ask the
    // window again.
    const auto asked = window.Requests().size();
    source.GetFinanceValue(kFieldCirculatingAShares);
    EXPECT_EQ(window.Requests().size(), asked);
    // A record changed meanwhile is read afresh after the next update.
    finance[9] = 6000.0f;
    window.SetFinance("600000", finance);
    // Even an update to no bars makes the kept figures stale, but it asks for nothing itself; the
    // next read does, once.
    source.SetKLineData(nullptr, 0, 0, 0, 0, -1, false);
    EXPECT_EQ(window.Requests().size(), asked) << "asked when read, not at each update";
    EXPECT_EQ(source.GetFinanceValue(kFieldCirculatingAShares), 6000.0);
    EXPECT_EQ(window.Requests().size(), asked + 1);
}

TEST(CKxDataSourceTest, OwnerScopeAndDrawArea) {
    CKxDataSource source;
    {
        DataSourceOwnerScope scope(source, 42);
        EXPECT_EQ(source.Owner(), 42u);
    }
    EXPECT_EQ(source.Owner(), 0u);
    source.SetDrawArea(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(source.DrawArea(), CRect(1, 2, 3, 4));
    EXPECT_EQ(source.DrawValues()[2], 7);
}

// Blocks attached to a source go back to the program's value memory as
// plain blocks, the second before the first, when it frees them and when
// it goes.
TEST(CKxDataSourceTest, AttachedBlocksGoBackToTheValueMemory) {
    g_freed.clear();
    // Declared outside the inner block so that the hook is still wired when the source's
    // destructor runs.
    const testsupport::WiredEntry<ValueFreeFunc> wired(GetFoundationServices().valueFreeHook, &RecordFree);
    void* first = AllocValueMemory(16, kValueBlock);
    void* second = AllocValueMemory(8, kValueBlock);
    void* kept = AllocValueMemory(4, kValueBlock);
    {
        CKxDataSource source;
        source.Buffer() = {first, 16, second};
        // Clears the buffer record as well, so that the destructor cannot free these two blocks a
        // second time.
        source.FreeBuffer();
        EXPECT_EQ(g_freed, (std::vector<std::pair<void*, int>>{{second, kValueBlock}, {first, kValueBlock}}));
        EXPECT_EQ(source.Buffer().data, nullptr);
        EXPECT_EQ(source.Buffer().size, 0u);
        EXPECT_EQ(source.Buffer().second, nullptr);
        source.Buffer() = {kept, 4, nullptr};
    }
    // Two entries come from FreeBuffer and one from the destructor; a fourth would mean a block
    // freed twice.
    ASSERT_EQ(g_freed.size(), 3u);
    EXPECT_EQ(g_freed.back().first, kept);
}

}  // namespace
