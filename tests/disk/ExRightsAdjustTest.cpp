/*
 * Checks how ex-rights records change bar prices and quantities and how a record is attached to
 * the bar of its day. Forward adjustment changes bars before a record's day, backward adjustment
 * changes bars on or after it, and several records are applied one after another. Attaching goes
 * through an event pool: the bar holds only an id, which leads to a chain with a slot for the
 * record. The last tests cover whole series, which depend on a shared table that has to be loaded
 * first.
 */
#include <gtest/gtest.h>

#include "disk/files/ExRightsAdjust.h"
#include "foundation/EventList.h"
#include "platform/base/ObjectIdTable.h"
#include "tests/disk/DiskFixtures.h"

namespace {

using disktest::Code;

// An intraday bar time: (year - 1990) * 100000000 + MMDD * 10000 + hhmm.
std::int32_t Intraday(int year, int monthDay, int time) {
    // Worked out unsigned because the result can pass 2^31: 2012, 515 and 1030 give 2200000000 +
    // 5150000 + 1030 = 2205151030.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(year - 1990) * 100000000u +
                                     static_cast<std::uint32_t>(monthDay) * 10000u + static_cast<std::uint32_t>(time));
}

// At a price unit of 1000 the open is 10.0. The volume is over half of the 32-bit range, so
// doubling it cannot fit.
KLineRecord PriceBar(std::int32_t time) {
    KLineRecord bar{};
    bar.time = time;
    bar.open = 10000;
    bar.high = 10500;
    bar.low = 9800;
    bar.close = 10100;
    bar.extra = 10200;
    bar.amount = 1000;
    bar.volume = 2500000000u;
    return bar;
}

// The list owns copies of the records. Tests compare attached pointers with its elements, so it
// must outlive the bars that refer to it.
ExRightsRecords Records(std::initializer_list<ExRightsRecord> records) {
    ExRightsRecords list;
    for (const ExRightsRecord& record : records) list.push_back(std::make_unique<ExRightsRecord>(record));
    return list;
}

// Null means either that the bar has no chain or that its chain has an empty slot; tests that care
// about the difference also look at eventId.
const void* AttachedRecord(const KLineRecord& bar) {
    EventNode* chain = plat::ObjectIdTable::Instance().Find<EventNode>(bar.eventId);
    return chain ? EventList::GetAt(chain, kExRightsEventSlot)->value : nullptr;
}

struct Prices {
    std::int32_t open, high, low, close, extra, amount;
    std::uint32_t volume;
};

void ExpectPrices(const KLineRecord& bar, const Prices& expected) {
    EXPECT_EQ(bar.open, expected.open);
    EXPECT_EQ(bar.high, expected.high);
    EXPECT_EQ(bar.low, expected.low);
    EXPECT_EQ(bar.close, expected.close);
    EXPECT_EQ(bar.extra, expected.extra);
    EXPECT_EQ(bar.amount, expected.amount);
    EXPECT_EQ(bar.volume, expected.volume);
}

TEST(ExRightsAdjustTest, ForwardHalvesPricesBeforeABonusAndAttachesOnItsDay) {
    // One bonus share per share gives a multiplier of 2: earlier prices are halved and quantities
    // doubled.
    const ExRightsRecords records = Records({MakeExRightsRecord(20120515, 1, 0, 0, 0)});
    EventList pool;
    KLineRecord before = PriceBar(20120510);
    ApplyExRightsToBar(before, records, kExRightsForward, 1000, &pool);
    ExpectPrices(before, {5000, 5250, 4900, 5050, 5100, 2000, 4294967295u});  // the volume saturates
    EXPECT_EQ(before.flags & kBarHasEvent, 0);
    // A bar that gets no record must not take a node from the pool either.
    EXPECT_EQ(pool.GetCount(), 0);

    // The record's own day already trades at the new price, so forward adjustment stops just
    // before it and only attaches the record.
    KLineRecord onDay = PriceBar(20120515);
    ApplyExRightsToBar(onDay, records, kExRightsForward, 1000, &pool);
    ExpectPrices(onDay, {10000, 10500, 9800, 10100, 10200, 1000, 2500000000u});
    EXPECT_EQ(onDay.flags, kBarHasExRights);
    EXPECT_EQ(AttachedRecord(onDay), records[0].get());

    // An intraday bar is taken as its day.
    KLineRecord morning = PriceBar(Intraday(2012, 515, 1030));
    ApplyExRightsToBar(morning, records, kExRightsForward, 1000, &pool);
    EXPECT_EQ(morning.open, 10000);
    EXPECT_EQ(AttachedRecord(morning), records[0].get());
    KLineRecord dayBefore = PriceBar(Intraday(2012, 514, 1400));
    ApplyExRightsToBar(dayBefore, records, kExRightsForward, 1000, &pool);
    EXPECT_EQ(dayBefore.open, 5000);
}

TEST(ExRightsAdjustTest, ForwardAndBackwardWithCashAndRights) {
    // Bonus 0.5, rights 0.25 at 4.0, dividend 0.5: multiplier 1.75, cash 0.5.
    const ExRightsRecords records = Records({MakeExRightsRecord(20120515, 0.5f, 0.25f, 4, 0.5f)});
    KLineRecord forward = PriceBar(20120501);
    // The cash of 0.5 is what the rights cost, 0.25 * 4.0 = 1.0, less the dividend of 0.5.
    // Fractions are cut off: 11000 / 1.75 = 6285.7 becomes 6285. The volume would be 4375000000
    // and stops at the 32-bit maximum. A null pool means that prices are adjusted and nothing is
    // attached.
    ApplyExRightsToBar(forward, records, kExRightsForward, 1000, nullptr);
    // (10.0 + 0.5) / 1.75 = 6.0; (10.5 + 0.5) / 1.75 = 6.2857; (9.8 + 0.5) / 1.75 = 5.8857 ...
    ExpectPrices(forward, {6000, 6285, 5885, 6057, 6114, 1750, 4294967295u});

    // Backward brings later prices to the old basis: 6.0 * 1.75 - 1.0 + 0.5 = 10.0.
    KLineRecord backward = PriceBar(20120515);
    // This is the open the forward adjustment produced, so going backward must return the original
    // 10000.
    backward.open = 6000;
    backward.volume = 1000;
    ApplyExRightsToBar(backward, records, kExRightsBackward, 1000, nullptr);
    EXPECT_EQ(backward.open, 10000);
    EXPECT_EQ(backward.high, 17875);  // 10.5 * 1.75 - 0.5
    EXPECT_EQ(backward.extra, 10200);  // the price at 28 is not adjusted backward
    // Quantities shrink as prices rise: 1000 / 1.75, so the traded value keeps.
    EXPECT_EQ(backward.volume, 571u);
    EXPECT_EQ(backward.amount, 571);
    // One bonus share per share: later prices double, their quantities halve.
    KLineRecord roundTrip = PriceBar(20120515);
    roundTrip.volume = 7000;
    roundTrip.amount = 700000;
    const ExRightsRecords bonus = Records({MakeExRightsRecord(20120515, 1, 0, 0, 0)});
    ApplyExRightsToBar(roundTrip, bonus, kExRightsBackward, 1000, nullptr);
    EXPECT_EQ(roundTrip.open, 20000);
    EXPECT_EQ(roundTrip.volume, 3500u);
    EXPECT_EQ(roundTrip.amount, 350000);
    // Backward adjustment leaves bars before the record's day as they are.
    KLineRecord earlier = PriceBar(20120514);
    ApplyExRightsToBar(earlier, records, kExRightsBackward, 1000, nullptr);
    EXPECT_EQ(earlier.open, 10000);

    // Records apply in turn: two bonuses quarter the prices of a bar before both.
    const ExRightsRecords two =
        Records({MakeExRightsRecord(20120515, 1, 0, 0, 0), MakeExRightsRecord(20130515, 1, 0, 0, 0)});
    KLineRecord old = PriceBar(20120101);
    ApplyExRightsToBar(old, two, kExRightsForward, 1000, nullptr);
    EXPECT_EQ(old.open, 2500);
    // This day lies after the first bonus and before the second, so a single halving applies.
    KLineRecord between = PriceBar(20121231);
    ApplyExRightsToBar(between, two, kExRightsForward, 1000, nullptr);
    EXPECT_EQ(between.open, 5000);
}

TEST(ExRightsAdjustTest, BadRecordsAndNoAdjustmentOnlyAttach) {
    ExRightsRecords records = Records({MakeExRightsRecord(20120515, 1, 0, 0, 0),
                                       MakeExRightsRecord(20120515, -1, 0, 0, 0),  // multiplier 0
                                       MakeExRightsRecord(20120520, 1, 0, 0, 0)});
    // This record lies after the test bars, so it would halve their prices if its valid flag were
    // ignored.
    records[2]->valid = 0;
    ASSERT_EQ(records[1]->multiplier, 0.0f);

    // Invalid records do nothing; a multiplier of 0 would divide by zero.
    KLineRecord bar = PriceBar(20120518);
    // Both records of 20120515 are already past for this bar, and the one still to come is
    // invalid, so no price changes.
    ApplyExRightsToBar(bar, records, kExRightsForward, 1000, nullptr);
    EXPECT_EQ(bar.open, 10000);
    bar = PriceBar(20120510);
    // The good record halves the price once; the one with multiplier 0 is skipped and does not
    // stop the others. There is no cash part here, so the unit has no effect on the result.
    ApplyExRightsToBar(bar, records, kExRightsForward, 0, nullptr);  // a unit of 0 counts as 1
    EXPECT_EQ(bar.open, 5000);

    // Without a direction the first record of the day is attached; a bar
    // without one loses its attachment but keeps its chain.
    EventList pool;
    KLineRecord onDay = PriceBar(20120515);
    ApplyExRightsToBar(onDay, records, 0, 1000, &pool);
    EXPECT_EQ(onDay.open, 10000);
    EXPECT_EQ(AttachedRecord(onDay), records[0].get());
    // The same bar is used again with a day that has no record, to show that the old attachment is
    // removed.
    onDay.time = 20120516;
    ApplyExRightsToBar(onDay, records, 0, 1000, &pool);
    EXPECT_EQ(onDay.flags, kBarHasExRights & ~kBarHasEvent);
    EXPECT_NE(onDay.eventId, 0u);
    EXPECT_EQ(AttachedRecord(onDay), nullptr);
    // The emptied chain stays with the bar, so the pool still holds one and not two.
    EXPECT_EQ(pool.GetCount(), 1);
}

// The ex-rights table is shared by the whole process, so it is cleared before and after each test
// to keep records from leaking into the next one.
class ExRightsBarsTest : public disktest::DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        ClearExRightsData(TRUE);
    }
    void TearDown() override {
        ClearExRightsData(TRUE);
        DiskTest::TearDown();
    }
};

TEST_F(ExRightsBarsTest, SeriesUseTheCodesRecordsAndPriceUnit) {
    const StockCode code = Code(0x1101, "600000");
    KLineArray bars = {PriceBar(20120510), PriceBar(20120515)};
    // The result is the number of bars handled, or -1 when there is no table, bars, code or
    // direction. A direction of 0 is refused here, although the function for a single bar accepts
    // it and just attaches.
    EXPECT_EQ(ApplyExRightsToBars(bars.data(), 2, &code, 1), -1);  // no table
    ASSERT_EQ(LoadExRightsData(CString()), 0);
    EXPECT_EQ(ApplyExRightsToBars(nullptr, 2, &code, 1), -1);
    EXPECT_EQ(ApplyExRightsToBars(bars.data(), 2, nullptr, 1), -1);
    EXPECT_EQ(ApplyExRightsToBars(bars.data(), 2, &code, 0), -1);

    // Dividend 1.0 on a price unit of 1 (no market table): prices drop by 1.
    GetOrCreateExRights(&code)->push_back(
        std::make_unique<ExRightsRecord>(MakeExRightsRecord(20120515, 0, 0, 0, 1)));
    EXPECT_EQ(ApplyExRightsToBars(bars.data(), 2, &code, 1), 2);
    EXPECT_EQ(bars[0].open, 9999);
    EXPECT_EQ(bars[1].open, 10000);
    EXPECT_EQ(bars[1].flags, 0);  // nothing attached
    // Works on the bars as the previous call left them: the first is before the record's day and
    // stays at 9999, the second gains the dividend, 10000 + 1.
    EXPECT_EQ(ApplyExRightsToBars(bars.data(), 2, &code, kExRightsBackward), 2);
    EXPECT_EQ(bars[0].open, 9999);
    EXPECT_EQ(bars[1].open, 10001);
}

}  // namespace
