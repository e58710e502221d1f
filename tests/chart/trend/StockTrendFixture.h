#pragma once
// The stock intraday region's tests: a market of two shares and the main
// index, a recording view with a main data object, regions made as pages
// and panels make them, and complete answers keyed to a region.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/trend/CCutStockTrend.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "platform/base/ByteWriter.h"
#include "platform/net/CommEvent.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/CompleteAnswer.h"

namespace trendtest {

constexpr WORD kShares = 0x1101;
constexpr WORD kIndexes = 0x1100;

struct Item {
    std::int32_t price;
    std::uint32_t volume;
};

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

    // A complete answer keyed to the region, for its stock, of the current
    // request index: the 20-byte header with the count, then the body.
    static std::string Answer(const CCutStockTrend& region, WORD type, std::int16_t count, const std::string& body) {
        plat::ByteWriter out;
        out.U16(type);
        out.U8(GetCurrentRequestIndex());
        out.U8(0);
        out.U32(region.GetRequestKey());
        const StockCode code = region.GetStockInfo()->code;
        out.Bytes(&code, sizeof code);
        out.I16(count);
        out.U16(0);
        out.Bytes(body);
        return out.Take();
    }

    // A 0x0301 answer: quote prefix, snapshot with the reference price,
    // padding, then the items.
    static std::string MinuteAnswer(const CCutStockTrend& region, std::int32_t reference,
                                    const std::vector<Item>& items,
                                    int padding = 0, std::optional<std::int16_t> count = {}) {
        plat::ByteWriter body;
        body.Zeros(24);
        body.I32(reference);
        body.Zeros(108 + static_cast<std::size_t>(padding));
        for (const Item& item : items) body.I32(item.price), body.U32(item.volume);
        return Answer(region, kPacketTrendMinutes,
                      count.value_or(static_cast<std::int16_t>(items.size())), body.Data());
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
