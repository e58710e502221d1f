#pragma once
// The right-hand tables' tests: a market of the main indexes and two
// shares, a recording view whose main data object records the commands
// it gets, and answers written from the layouts in comm/.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/right/CDrawRTable.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/PacketHeaders.h"

namespace righttest {

constexpr WORD kIndexes = 0x1100;
constexpr WORD kShares = 0x1101;

// Records the chart commands the tables send.
class CommandMain : public CZelMainLink {
public:
    struct Command {
        UINT id = 0;
        // An order's kind, price and stock; another command's code.
        BYTE kind = 0;
        float price = 0;
        CString stock;
        int code = 0;
    };
    int OnChartCommand(UINT id, const void* data) override {
        Command& command = commands.emplace_back();
        command.id = id;
        if (id == CDrawRTable::kOrderCommand) {
            const auto* order = static_cast<const CDrawRTable::OrderRecord*>(data);
            command.kind = order->kind;
            command.stock = StockInfo::GetCodeText(order->stock);
            command.price = order->price;
        } else if (data != nullptr) {
            command.code = *static_cast<const int*>(data);
        }
        return 1;
    }
    std::vector<Command> commands;
};

class RightTableTest : public commtest::MarketTablesTest {
protected:
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    void SetUp() override {
        MarketTablesTest::SetUp();
        commtest::MarketBuilder(0x1100, 20240503)
            .SubMarket("指数", 0, {{"1A0001", "上证指数", 3000000}, {"1A0002", "Ａ股指数", 3100000},
                                   {"1A0003", "Ｂ股指数", 250000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Decimals(2)
            .SubMarket("A股", 1, {{"600000", "浦发银行", 10000}, {"600001", "邯郸钢铁", 5000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Decimals(2)
            .SubMarket("权证", 0xA, {{"580000", "某某权证", 1000}})
            .Decimals(2)
            .Register();
        view_.SetMainData(&main_);
    }

    static const CStockInfo* Stock(WORD type, const char* code) {
        const StockCode wanted = commtest::MakeCode(type, code);
        return FindStockByCode(&wanted, FALSE);
    }

    // The header of an answer for the stock of the current request index,
    // with the count.
    static RequestHeader AnswerHeader(WORD type, const CStockInfo* stock, std::int16_t count) {
        return testsupport::AnswerHeaderOf(type, 0, stock != nullptr ? stock->code : StockCode(), count);
    }

    // The answer: the header, then the body.
    static std::string Answer(WORD type, const CStockInfo* stock, std::int16_t count, const std::string& body) {
        PacketWriter out(AnswerHeader(type, stock, count));
        out.Bytes(body);
        return out.Take();
    }

    // An index body: open, high, low and last (3000.00 to 3040.00), volume,
    // amount, 500 advancing, 300 declining of 900, 3000 bought against
    // 1000 sold.
    static std::string IndexBody(std::int32_t last) {
        IndexQuoteBody body{};
        body.open = 3000000;
        body.high = 3040000;
        body.low = 2990000;
        body.last = last;
        body.volume = 123456;
        body.amount = 2.5e6F;
        body.advancing = 500;
        body.declining = 300;
        body.listed = 900;
        body.buyVolume = 3000;
        body.sellVolume = 1000;
        PacketWriter out;
        out.Put(body);
        return out.Take();
    }

    // A push or quote record of the index: its code, empty head values and
    // the body.
    static std::string IndexRecord(const CStockInfo* index, std::int32_t last) {
        PacketWriter out;
        out.Put(QuoteRecordHead{index->code, {}});
        return out.Take() + IndexBody(last);
    }

    // The table draws from a data object of the fixture on its stock.
    RightPanelData& GiveData(CDrawRTable& table) {
        const auto& data = panelData_.emplace_back(std::make_unique<RightPanelData>());
        data->SetStock(table.GetStockInfo());
        table.SetPanelData(data.get());
        return *data;
    }

    // The answer goes to the table's data object, given one first if it
    // has none, as its panel hands it on.
    void Deliver(CDrawRTable& table, const std::string& packet, CKxView* view = nullptr) {
        RightPanelData* data = table.GetPanelData();
        if (data == nullptr) data = &GiveData(table);
        const CommEvent event = charttest::CompleteAnswer(packet);
        if (const auto received = ReceivedAnswer(&event, false)) data->OnAnswer(*received, view != nullptr ? view : &view_);
    }

    static CString Cell(const CDrawRTable& table, int index) {
        CString text;
        table.GetCellText(index, text);
        return text;
    }

    // The text records a table draws on a recording DC.
    static std::vector<plat::DrawRecord> Texts(CDrawRTable& table, CRect clip = CRect(0, 0, 1000, 1000)) {
        plat::RecordingDC dc(600, 600);
        table.Draw(&dc, clip);
        return dc.RecordsOf(plat::DrawOp::Text);
    }

    static const plat::DrawRecord* FindText(const std::vector<plat::DrawRecord>& texts, const char* text) {
        for (const plat::DrawRecord& record : texts) {
            if (record.text == CString(text).GetString()) return &record;
        }
        return nullptr;
    }

    CommandMain main_;
    charttest::RecordingView view_;
    std::vector<std::unique_ptr<RightPanelData>> panelData_;
};

}  // namespace righttest
