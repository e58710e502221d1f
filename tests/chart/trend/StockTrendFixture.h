#pragma once
// The stock intraday region's tests: a market of two shares and the main
// index, a recording view with a main data object, regions made as pages
// and panels make them, and complete answers keyed to a region.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/trend/CCutStockTrend.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TickRecord.h"
#include "formula/CZelMainLink.h"
#include "platform/net/CommEvent.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/PacketHeaders.h"

namespace trendtest {

constexpr WORD kShares = 0x1101;
constexpr WORD kIndexes = 0x1100;

// A minute of a minute answer.
struct Item {
    std::int32_t price;
    std::uint32_t volume;
};
static_assert(sizeof(Item) == trendlayout::kMinuteSize);

// A trade of a tick answer.
struct Trade {
    std::int32_t minute;
    std::int32_t price;
    std::uint32_t volume;
};

// A push: the header with the record count (32 bits), then the records.
inline std::string Push(WORD type, const std::vector<std::string>& records) {
    PacketWriter out(testsupport::AnswerHeaderOf(type));
    out.Put(kWideCountAt, static_cast<std::uint32_t>(records.size()));
    for (const std::string& record : records) out.Bytes(record);
    return out.Take();
}

struct Quote {
    std::uint16_t minute = 0;
    std::int32_t last = 0;
    std::uint32_t volume = 0;
    std::array<std::int32_t, 5> bids{};
    std::array<std::int32_t, 5> asks{};
    float openInterest = 0.0f;
    std::int32_t extraAbove = 0;
    std::int32_t extraBelow = 0;
};

// A share's live quote record: the extra values in the high and low, the
// open interest in the amount, the volumes of the book's levels.
inline std::string QuoteRecord(const StockCode& code, const Quote& quote) {
    QuoteRecordHead head{};
    head.code = code;
    head.values.minute = quote.minute;
    StockQuoteBody body{};
    body.high = quote.extraAbove;
    body.low = quote.extraBelow;
    body.last = quote.last;
    body.volume = quote.volume;
    body.amount = quote.openInterest;
    for (std::size_t level = 0; level < kQuoteLevels; ++level) {
        body.bids[level].volume = static_cast<std::uint32_t>(quote.bids[level]);
        body.asks[level].volume = static_cast<std::uint32_t>(quote.asks[level]);
    }
    PacketWriter record;
    record.Put(head);
    record.Put(body);
    return record.Take();
}

class StockTrendTest : public commtest::MarketTablesTest {
protected:
    void SetUp() override {
        MarketTablesTest::SetUp();
        commtest::MarketBuilder(0x1100, 20240503)
            .SubMarket("指数", 0, {{"1A0001", "上证指数", 300000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .SubMarket("A股", 1, {{"600000", "浦发银行", 1000}, {"600001", "邯郸钢铁", 500}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        view_.SetMainData(&mainData_);
    }

    static const CStockInfo* Stock(WORD type, const char* code) {
        const StockCode wanted = commtest::MakeCode(type, code);
        return FindStockByCode(&wanted, FALSE);
    }

    std::unique_ptr<CCutStockTrend> Region(DWORD style = CCutStockTrend::kStyleFullPage,
                                           const CStockInfo* stock = Stock(kShares, "600000")) {
        return std::make_unique<CCutStockTrend>(CRect(0, 0, 400, 300), &view_, stock, style);
    }

    // The header of a complete answer keyed to the region, for its stock,
    // of the current request index, with the count.
    static RequestHeader AnswerHeader(const CCutStockTrend& region, WORD type, std::int16_t count) {
        return testsupport::AnswerHeaderOf(type, region.GetRequestKey(), region.GetStockInfo()->code, count);
    }

    // The answer: the header, then the body.
    static std::string Answer(const CCutStockTrend& region, WORD type, std::int16_t count, const std::string& body) {
        PacketWriter out(AnswerHeader(region, type, count));
        out.Bytes(body);
        return out.Take();
    }

    // A minute answer of the header: the quote's head values, its body with
    // the reference price as the open, padding, then the items.
    static std::string MinutesAnswer(const RequestHeader& header, std::int32_t reference,
                                     const std::vector<Item>& items, int padding = 0) {
        PacketWriter out(header);
        StockQuoteBody body{};
        body.open = reference;
        out.Put(trendlayout::kMinuteQuoteBodyAt, body);
        out.Zeros(static_cast<std::size_t>(padding));
        out.Records<Item>(items);
        return out.Take();
    }

    // A 0x0301 answer keyed to the region.
    static std::string MinuteAnswer(const CCutStockTrend& region, std::int32_t reference,
                                    const std::vector<Item>& items,
                                    int padding = 0, std::optional<std::int16_t> count = {}) {
        return MinutesAnswer(
            AnswerHeader(region, kPacketTrendMinutes, count.value_or(static_cast<std::int16_t>(items.size()))),
            reference, items, padding);
    }

    // A 0x0305 answer: the quote's body with the reference price as the
    // open, the trade count, then the trades.
    static std::string TickAnswer(const CCutStockTrend& region, std::int32_t reference,
                                  const std::vector<Trade>& trades) {
        PacketWriter out(AnswerHeader(region, kPacketQuoteTicks, 0));
        StockQuoteBody quote{};
        quote.open = reference;
        out.Put(trendlayout::kQuoteBodyAt, quote);
        out.Put(trendlayout::kTickCountAt, static_cast<std::int32_t>(trades.size()));
        for (const Trade& trade : trades) {
            TickRecord tick;
            tick.minuteIndex = static_cast<WORD>(trade.minute);
            tick.price = trade.price;
            tick.volume = trade.volume;
            out.Put(tick);
        }
        return out.Take();
    }

    void Deliver(CCutStockTrend& region, const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        region.ReceiveAnswer(&event, &view_);
    }

    static std::vector<std::int32_t> Prices(const CCutStockTrend& region, int n) {
        std::vector<std::int32_t> prices;
        for (int i = 0; i < n; ++i) {
            const std::int32_t price = region.GetMinutes()[i].price;  // packed: copied, never bound
            prices.push_back(price);
        }
        return prices;
    }

    static std::vector<std::int32_t> Series(const std::int32_t* values, int n) { return {values, values + n}; }

    CZelMainLink mainData_;
    charttest::RecordingView view_;
};

}  // namespace trendtest
