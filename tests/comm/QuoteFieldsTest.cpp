/*
 * Checks numeric lookups on quote data and the unpacking of records whose bit masks tell which
 * fields are present. The live-quote tests start from one sample record and spoil single inputs to
 * see which results can no longer be formed. Such results are mostly expected as kMissingValue,
 * but one lookup without share data gives 0.
 */
#include <gtest/gtest.h>

#include "comm/QuoteFields.h"

namespace {

// Prices are whole numbers that the lookups divide by their last argument, so 1050 with 100 reads
// as 10.50. The record keeps the pointer to the shares, which must therefore outlive it; null
// means no share data.
LiveQuoteRecord SampleQuote(const ShareData* shares) {
    LiveQuoteRecord q;
    q.previousClose = 1000;
    q.open = 1010;
    q.high = 1100;
    q.low = 950;
    q.price = 1050;
    q.totalVolume = 250000;
    q.lastVolume = 1234;
    q.amount = 2.6e6;
    q.innerVolume = 100000;
    q.outerVolume = 150000;
    q.averageVolume5 = 200000;
    q.minutesTraded = 119;
    q.tradingMinutes = 240;
    for (int i = 0; i < 5; ++i) {
        // Buy volumes run from 300 to 1500 and sum to 4500, sell volumes from 100 to 500 and sum
        // to 1500. Field 15 follows as (4500 - 1500) / 6000 = 50 percent.
        q.buy[i] = {1049 - i, 300u * (i + 1)};
        q.sell[i] = {1051 + i, 100u * (i + 1)};
    }
    q.lotSize = 100;
    q.shares = shares;
    return q;
}

TEST(QuoteFieldsTest, FinanceFieldsByIdAndMissingValues) {
    float finance[kFinanceValueCount];
    // Each slot holds its own index, so a lookup's result names the slot it read: 11151 gives 3
    // and 11172 gives 12, with ids between the two runs missing.
    for (int i = 0; i < kFinanceValueCount; ++i) finance[i] = static_cast<float>(i);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11151), 3);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11159), 11);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11172), 12);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11199), 39);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11160), kMissingValue);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(finance, 11200), kMissingValue);
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(nullptr, 11151), kMissingValue);
}

TEST(QuoteFieldsTest, LiveQuoteFieldsByNumberAndId) {
    const ShareData shares{50000.0, 0.5};
    const LiveQuoteRecord q = SampleQuote(&shares);
    struct Case {
        int field;
        double value;
    };
    // Field 17 counts 119 minutes as 120: 250000 / (200000 * 120 / 240) = 2.5. Field 10052 drops
    // the fraction, as 1234 / 100 gives 12.
    for (const Case& c : {Case{3, 10.0}, Case{10048, 10.1}, Case{7, 10.5}, Case{8, 2500}, Case{10052, 12},
                          Case{10, 260.0}, Case{10069, 10.4}, Case{10050, 0.5}, Case{10070, 15.0}, Case{14, 5.0},
                          Case{15, 50.0}, Case{10072, 30}, Case{17, 2.5}, Case{25, 3}, Case{26, 6},
                          Case{28, 10.49}, Case{30, 10.47}, Case{31, 1}, Case{33, 3}, Case{34, 10.51},
                          Case{36, 10.53}, Case{22, 1000}, Case{23, 1500}, Case{38, 2000},
                          Case{37, 250000 / (50000 * 0.0001) * 0.0001}, Case{39, 100 * (1050 / 50.0 / 100)}}) {
        EXPECT_NEAR(GetLiveQuoteValue(&q, c.field, 100), c.value, 1e-9) << c.field;
    }
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, 2, 100), kMissingValue);
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(nullptr, 3, 100), kMissingValue);
    // A divisor of 0 counts as 1, a lot size of 0 as 100.
    LiveQuoteRecord noLot = q;
    noLot.lotSize = 0;
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&noLot, 3, 0), 1000);
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&noLot, 8, 0), 2500);
}

TEST(QuoteFieldsTest, RatiosThatCannotBeFormedAreMissing) {
    LiveQuoteRecord q = SampleQuote(nullptr);
    q.previousClose = 0;
    q.totalVolume = 0;
    q.averageVolume5 = 0;
    for (int i = 0; i < 5; ++i) q.sell[i].volume = q.buy[i].volume;
    for (int field : {10070, 10057, 10069, 10060, 10071, 10124}) {
        EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, field, 100), kMissingValue) << field;
    }
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, 10122, 100), 0);  // no share data
    // The average is restored so that the minutes spoil the divisor: one is added to them, and -1
    // becomes 0.
    q.averageVolume5 = 200000;
    q.minutesTraded = -1;
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, 17, 100), kMissingValue);

    q.previousClose = 1000;
    q.price = 0;
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, 10057, 100), kMissingValue);
    // Small share counts divide directly.
    const ShareData few{5000.0, 0};
    q.shares = &few;
    q.totalVolume = 500;
    // The result is 0.00001. The form used for field 37 in the test above would give 500 / 0.5 *
    // 0.0001 = 0.1, so the two cannot be merged.
    EXPECT_DOUBLE_EQ(GetLiveQuoteValue(&q, 37, 1), 500 / 5000.0 * 0.0001);
}

TEST(QuoteFieldsTest, MaskedRecordsFillOnlyTheirSlots) {
    // Two leading values go to the header, then one follows for each set bit, first mask first.
    // 0x9 has bits 0 and 3, which take 100 and 400; 0x20 has bit 5, which takes 7.
    const std::int32_t record[] = {11, 22, 100, 400, 7};
    std::int32_t values[kMaskedFieldCount];
    std::int32_t extras[kMaskedExtraCount];
    std::fill(std::begin(values), std::end(values), -1);
    std::fill(std::begin(extras), std::end(extras), -1);
    DWORD header[2] = {};
    const BYTE* end = UnpackMaskedFields(record, sizeof record, 0x9, 0x20, values, extras, header);
    EXPECT_EQ(end, reinterpret_cast<const BYTE*>(record) + sizeof record);
    EXPECT_EQ(header[0], 11u);
    EXPECT_EQ(header[1], 22u);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(values[3], 400);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(extras[5], 7);
    EXPECT_EQ(extras[0], -1);

    // A record shorter than its masks promise is refused untouched.
    values[0] = -1;
    // 0x21 asks for one more extra, 24 bytes in all, but the record has 20.
    EXPECT_EQ(UnpackMaskedFields(record, sizeof record, 0x9, 0x21, values, extras, nullptr), nullptr);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(UnpackMaskedFields(nullptr, 0, 0, 0, values, extras, nullptr), nullptr);
    EXPECT_EQ(UnpackMaskedFields(record, sizeof record, 0, 0, nullptr, extras, nullptr), nullptr);

    EXPECT_EQ(GetMaskedFieldsSize(0x9), 8);
    // Bit 0 accounts for 4 bytes, so bit 6 takes the other 252: sizes cannot be had by counting
    // bits.
    EXPECT_EQ(GetMaskedFieldsSize(0x41), 256);
    EXPECT_EQ(GetMaskedFieldsSize(0), 0);
}

TEST(QuoteFieldsTest, MaskedFieldIndexes) {
    struct Case {
        int id;
        int index;
    };
    // Several ids may share a slot, as three do with 6; -1 marks an id without one.
    for (const Case& c : {Case{10048, 0}, Case{10053, 1}, Case{10054, 2}, Case{10049, 3}, Case{10051, 4},
                          Case{10067, 5}, Case{10055, 6}, Case{10061, 6}, Case{10102, 6}, Case{10103, 7},
                          Case{10104, 8}, Case{10111, 15}, Case{10112, 16}, Case{10113, 17}, Case{10114, 18},
                          Case{10121, 25}, Case{10126, 27}, Case{10127, 27}, Case{10050, -1}, Case{10122, -1}}) {
        EXPECT_EQ(GetMaskedFieldIndex(c.id), c.index) << c.id;
    }
}

}  // namespace
