/*
 * Tests the calculation of single display fields, chosen by number, from a quote, a trade record,
 * a stock and its finance record. The fixture registers one market and prepares five securities of
 * different kinds, so a test only builds the quote it needs and asks for field values through one
 * helper. Finance data sits in a shared table, which is emptied around each test. The last test
 * covers the reverse question, namely which quote and trade items a list of fields depends on.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "comm/FinanceData.h"
#include "comm/StockFieldValues.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MarketBuilder;

// The reference price serves as the previous close, and the extra value as the average volume that
// field 10060 divides by.
void SetStock(CStockInfo& stock, WORD marketType, const char* code, std::int32_t previousClose,
              std::int32_t averageVolume) {
    stock.code = commtest::MakeCode(marketType, code);
    stock.referencePrice = previousClose;
    stock.extraValue = averageVolume;
}

// A quote with all five levels on both sides.
FieldQuoteRecord Quote(std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t price,
                       std::uint32_t volume, float amount) {
    FieldQuoteRecord quote;
    quote.values[kQuoteOpen] = open;
    quote.values[kQuoteHigh] = high;
    quote.values[kQuoteLow] = low;
    quote.values[kQuotePrice] = price;
    // The slot is signed but the volume is not. 0xFFFFFFFF is stored as -1 and must still come out
    // as 42949672.95 lots.
    quote.values[kQuoteVolume] = static_cast<std::int32_t>(volume);
    // The amount is a float kept bit for bit in an integer slot. A plain conversion would store a
    // different pattern.
    quote.values[kQuoteAmount] = std::bit_cast<std::int32_t>(amount);
    // The bids add up to 1100 and the asks to 600, and the fields that weigh both sides against
    // each other rest on these sums.
    const std::int32_t bidVolumes[5] = {500, 300, 100, 100, 100};
    const std::int32_t askVolumes[5] = {200, 100, 100, 100, 100};
    for (int level = 0; level < 5; ++level) {
        // Price and volume alternate within a side, hence the step of 2. Each level is 10 raw
        // units further from the price: for 10200 the best bid is 10190 and the fifth ask 10250.
        quote.values[kQuoteBidPrice1 + 2 * level] = price - 10 * (level + 1);
        quote.values[kQuoteBidVolume1 + 2 * level] = bidVolumes[level];
        quote.values[kQuoteAskPrice1 + 2 * level] = price + 10 * (level + 1);
        quote.values[kQuoteAskVolume1 + 2 * level] = askVolumes[level];
    }
    return quote;
}

class StockFieldValuesTest : public commtest::MarketTablesTest {
protected:
    void SetUp() override {
        MarketTablesTest::SetUp();
        // 241 minute points and a volume unit of 100 in every sub-market.
        MarketBuilder(0x1100).SubMarket("指数", 0, {}).SubMarket("A股", 1, {}).Register();
        // Finance records are kept outside the fixture, so those of an earlier test would
        // otherwise change the results here. TearDown clears them again before the market tables
        // go.
        ClearFinanceData(TRUE);
        LoadFinanceData(CString());  // an empty table
        SetStock(aShare_, 0x1101, "600000", 10000, 50000);
        SetStock(index_, 0x1100, "1A0001", 2000000, 0);
        SetStock(fund_, 0x1104, "500001", 1000, 0);
        SetStock(hongKong_, 0x2101, "00700", 150000, 0);
        SetStock(future_, 0x4101, "IF1201", 2500, 0);
        trade_.values[kTradeCurrentVolume] = 700;
        trade_.values[kTradeOuterVolume] = 400;
        trade_.values[kTradeInnerVolume] = 300;
    }
    void TearDown() override {
        ClearFinanceData(TRUE);
        MarketTablesTest::TearDown();
    }

    // Finance values by field id; the rest stay 0.
    static void AddFinance(const CStockInfo& stock, std::initializer_list<std::pair<int, float>> fields) {
        FinanceRecord record;
        record.SetHead(1);
        // The ids come in two ranges: 11151 goes to slot 3, 11157 to slot 9 and 11195 to 35. The
        // ids 11160 to 11171 would fall on slots 0 to 11, which the first range already uses, so
        // they must not be passed.
        for (const auto& [id, value] : fields) record.values[id <= 11159 ? id - 11148 : id - 11160] = value;
        ASSERT_NE(AddFinanceRecord(stock.code, record), nullptr);
    }

    double Value(const CStockInfo& stock, const FieldQuoteRecord& quote, int id, int divisor = 1000) const {
        return GetStockFieldValue(&quote, &trade_, &stock, divisor, id);
    }

    CStockInfo aShare_, index_, fund_, hongKong_, future_;
    FieldTradeRecord trade_;
};

struct FieldCase {
    int id;
    double expected;
};

void ExpectFields(const std::function<double(int)>& value, std::initializer_list<FieldCase> cases) {
    for (const FieldCase& c : cases) {
        // The tolerance grows with the expected value but never drops below 1e-9, so an expected 0
        // can be compared too.
        EXPECT_NEAR(value(c.id), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << "field " << c.id;
    }
}

TEST_F(StockFieldValuesTest, AShareFieldsFromQuoteTradeStockAndFinance) {
    // The price 10.2 over 0.5 gives 20.4 in field 10124. Field 11155 is not set here, yet it reads
    // 50000, the value given for 11157.
    AddFinance(aShare_, {{11151, 80000}, {11157, 50000}, {11195, 0.5f}});
    // With the divisor 1000 the price is 10.2. Against the previous close of 10000 the change is
    // 0.2 or 2 percent, and the range from 9800 to 10500 gives 0.07.
    const FieldQuoteRecord quote = Quote(10100, 10500, 9800, 10200, 123456, 1200000);
    ExpectFields([&](int id) { return Value(aShare_, quote, id); },
                 {
                     {10048, 10.1}, {10049, 10.2}, {10050, 0.2}, {10051, 1234.56}, {10052, 7},
                     {10053, 10.5}, {10054, 9.8}, {10055, 10.19}, {10061, 10.19}, {10102, 10.19},
                     {10056, 10.21}, {10063, 10.21}, {10112, 10.21}, {10057, 2.0}, {10059, 10.0},
                     // 123456 * 241 * 100 / (101 * 50000) = 589.17, truncated
                     {10060, 5.89}, {10062, 5}, {10103, 5}, {10064, 2}, {10113, 2}, {10065, 3},
                     {10066, 4}, {10067, 120}, {10069, 1200000.0 / 123456}, {10070, 0.07},
                     // bids 1100, asks 600: 500 * 10000 / 1700 = 2941.18, truncated
                     {10071, 29.41}, {10072, 5}, {10104, 10.18}, {10105, 3}, {10110, 10.15},
                     {10111, 1}, {10120, 10.25}, {10121, 1},
                     // circulating 50000 * 100 shares: 123456 / 500 * 0.0001
                     {10122, 0.0246912}, {10123, 50000}, {10124, 20.4},
                     {11151, 80000}, {11157, 50000}, {11155, 50000}, {11195, 0.5},
                     // fields without a value
                     {10058, 0}, {10068, 0}, {10073, 0}, {10101, 0}, {10125, 0}, {11160, 0},
                     {11171, 0}, {11221, 0},
                 });
}

TEST_F(StockFieldValuesTest, LotsFollowTheKindOfSecurity) {
    const FieldQuoteRecord quote = Quote(0, 0, 0, 1000, 10000, 0);
    struct Kind {
        const CStockInfo* stock;
        double lots;
    };
    for (const Kind& kind : {Kind{&aShare_, 100}, Kind{&index_, 10000}, Kind{&fund_, 100},
                             Kind{&hongKong_, 10000}, Kind{&future_, 10000}}) {
        SCOPED_TRACE(kind.stock->code.CodeView());
        EXPECT_DOUBLE_EQ(Value(*kind.stock, quote, 10051), kind.lots);
        // The bids exceed the asks by 1100 - 600 = 500. With 100 to a lot that is 5 lots, and with
        // a lot of 1 it stays 500.
        EXPECT_DOUBLE_EQ(Value(*kind.stock, quote, 10072), 500 / (10000 / kind.lots));
    }
    FieldQuoteRecord overridden = quote;
    // A lot size in the quote goes before the one derived from the security: 10000 / 10 = 1000
    // instead of 100.
    overridden.lotSize = 10;
    EXPECT_DOUBLE_EQ(Value(aShare_, overridden, 10051), 1000);
    // An index has no circulating shares, so no turnover.
    AddFinance(index_, {{11157, 50000}});
    EXPECT_EQ(Value(index_, quote, 10122), 0);
    // Prices use the divisor given.
    EXPECT_DOUBLE_EQ(Value(hongKong_, Quote(0, 0, 0, 380400, 0, 0), 10049), 380.4);
    // With a divisor of 1 the raw prices count as they are: 2612 - 2500 = 112.
    EXPECT_DOUBLE_EQ(Value(future_, Quote(0, 0, 0, 2612, 0, 0), 10050, 1), 112);
}

TEST_F(StockFieldValuesTest, MissingAndZeroInputsGiveZero) {
    const FieldQuoteRecord quote = Quote(10100, 10500, 9800, 10200, 123456, 1200000);
    EXPECT_EQ(GetStockFieldValue(&quote, &trade_, nullptr, 1000, 10049), 0);
    EXPECT_EQ(GetStockFieldValue(nullptr, &trade_, &aShare_, 1000, 10049), 0);
    // The trade record is required even for a field that is taken from the quote alone.
    EXPECT_EQ(GetStockFieldValue(&quote, nullptr, &aShare_, 1000, 10049), 0);
    // A divisor of 0 gives 0 even where nothing is divided by it.
    EXPECT_EQ(Value(aShare_, quote, 10123, 0), 0);
    EXPECT_EQ(Value(aShare_, quote, 10051, 0), 0);

    // No finance record.
    ExpectFields([&](int id) { return Value(aShare_, quote, id); }, {{10122, 0}, {10124, 0}, {11151, 0}});
    // Missing finance values count as none.
    AddFinance(aShare_, {{11151, -2147483648.0f}, {11157, -2147483648.0f}, {11195, -2147483648.0f}});
    // The value -2147483648 marks a missing number. It must read as 0 and must not reach the
    // divisions behind 10122 and 10124.
    ExpectFields([&](int id) { return Value(aShare_, quote, id); },
                 {{10122, 0}, {10124, 0}, {11151, 0}, {11157, 0}});

    CStockInfo noClose;
    SetStock(noClose, 0x1101, "600001", 0, 0);
    // Without a previous close the change is the whole price, 10.2, while the fields that divide
    // by the close or by the average volume give 0.
    ExpectFields([&](int id) { return Value(noClose, quote, id); },
                 {{10050, 10.2}, {10057, 0}, {10070, 0}, {10060, 0}, {10059, 0}});
    const FieldQuoteRecord noPrice = Quote(10100, 10500, 9800, 0, 0, 1200000);
    // A price of 0 means there is no trade yet, so the change is 0 and not -10. The volume is 0 as
    // well, so the average price has to avoid that division.
    ExpectFields([&](int id) { return Value(aShare_, noPrice, id); },
                 {{10050, 0}, {10057, 0}, {10069, 0}, {10060, 0}});

    // Volumes read unsigned.
    EXPECT_DOUBLE_EQ(Value(aShare_, Quote(0, 0, 0, 0, 0xFFFFFFFF, 0), 10051), 42949672.95);
    // Equal or empty sides.
    FieldQuoteRecord balanced = quote;
    // Taking away the best bid leaves 300 + 3 * 100 = 600, equal to the asks.
    balanced.values[kQuoteBidVolume1] = 0;
    EXPECT_EQ(Value(aShare_, balanced, 10071), 0);  // 600 against 600
    EXPECT_EQ(Value(aShare_, balanced, 10072), 0);
    FieldQuoteRecord empty;
    EXPECT_EQ(Value(aShare_, empty, 10071), 0);
    // Without a market table there are no trading minutes.
    CStockInfo shenzhen;
    // Volume and average volume are both set, so the 0 can only come from the missing trading
    // minutes.
    SetStock(shenzhen, 0x1201, "000001", 1000, 50000);
    EXPECT_EQ(Value(shenzhen, quote, 10060), 0);
}

TEST_F(StockFieldValuesTest, DataMasksAddTheBitsOfEveryFieldUpToZero) {
    struct MaskCase {
        std::vector<int> ids;
        DWORD quote;
        DWORD trade;
        int result;
    };
    // The masks are unions, so a list may repeat a bit. In 0x6AAAA80 the odd bits from 7 to 25
    // stand for the ten level volumes, and bit 26 is one that the lot-counted fields in these
    // cases share. The result is 1 when a bit was set and 0 when both masks are empty.
    const MaskCase cases[] = {
        {{10065, 10048, 0}, 0x4000001, 0x8, 1},
        {{10052, 10066, 10065}, 0x4000000, 0xE, 1},
        {{10071, 10072}, 0x6AAAA80, 0, 1},
        {{10062, 10064, 10105, 10121}, 0x6020280, 0, 1},
        {{10055, 10056, 10104, 10114}, 0x50140, 0, 1},
        {{10069, 10070, 10122}, 0x36, 0, 1},
        {{10048, 0, 10049}, 0x1, 0, 1},  // the walk ends at 0
        {{10059, 10123, 10058, 11151, 99999}, 0, 0, 0},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.ids.front());
        // Starting with all bits set shows that the masks are overwritten and not added to.
        DWORD quote = 0xFFFFFFFF;
        DWORD trade = 0xFFFFFFFF;
        EXPECT_EQ(GetFieldDataMask(quote, trade, c.ids), c.result);
        EXPECT_EQ(quote, c.quote);
        EXPECT_EQ(trade, c.trade);
    }
}

}  // namespace
