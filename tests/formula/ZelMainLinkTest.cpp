/*
 * Builds two small markets from init packets for each test and checks what CZelMainLink and the
 * free functions around it answer: stock lists, the restricted-market notice, the fallback object,
 * drag data and the current stock. A request made by Request() goes through Stocks(), which
 * returns the list and leaves the count in the fixture's count member; Codes() turns the list into
 * text for comparing. Market tables, restricted markets and the current stock code are
 * program-wide, so SetUp() and TearDown() clear them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/CommServices.h"
#include "comm/MarketInit.h"
#include "comm/MarketTables.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/StockLookup.h"
#include "comm/StockVisibility.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "tests/support/TestWiring.h"
#include "tests/support/WiredOfflineTarget.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace {

using testsupport::AnswerPackets;
using testsupport::InitMarket;

// Keeps a copy of each packet sent to the offline target, so a test can read its bytes after the
// sender's buffer is gone.
class RecordingTarget : public OfflineRequestTarget {
public:
    LONG AnswerRequest(const void* packet, DWORD length, DWORD) override {
        // The length is passed along because packets contain zero bytes, at which a plain C string
        // would end.
        requests.emplace_back(static_cast<const char*>(packet), length);
        return 1;
    }
    std::vector<std::string> requests;
};

void AddMarket(const InitMarket& market) {
    const std::string block = AnswerPackets::MarketInitBlock(market);
    // A failed ASSERT leaves just this helper, not the SetUp() that called it.
    ASSERT_TRUE(ApplyMarketInit(reinterpret_cast<const BYTE*>(block.data()), block.size(),
                                static_cast<int>(market.stocks.size()), nullptr, TRUE));
}

StockCode Code(WORD marketType, const char* text) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(text);
    return code;
}

// Leaves the stock code's text cleared, so a test that wants a position sets the code itself. The
// markets go into words in the order given and must fit there, as the loop copies them all.
ViewParamBlock Request(WORD marketType, std::uint32_t category, std::vector<WORD> markets = {}) {
    ViewParamBlock request;
    request.Clear();
    request.stockCode.marketType = marketType;
    request.secondWord = category;
    for (std::size_t i = 0; i < markets.size(); ++i) request.words[i] = markets[i];
    return request;
}

// Reads through each pointer, so the list must hold no null entry.
std::vector<std::string> Codes(const std::vector<CStockInfo*>& stocks) {
    std::vector<std::string> codes;
    for (const CStockInfo* stock : stocks) codes.emplace_back(stock->code.CodeView());
    return codes;
}

// An active object showing one stock.
class ShowingObject : public CZelMainBase {
public:
    // Points into this object, so the record can be read only while the object lives.
    CStockInfo* GetCurrentStockRecord() override { return &shown; }
    CStockInfo shown;
};

class ZelMainLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyAllMarketTables();
        // The last two numbers of a sub-market are its stock count and the index of its first
        // stock: 0x1102 has 1 stock from index 2, which is 900902, after the two of 0x1101.
        AddMarket({"上海", 0x1100, 20240315, 0,
                   {{"指数", 0x1100, 0, 0}, {"A股", 0x1101, 2, 0}, {"B股", 0x1102, 1, 2}},
                   {{"浦发银行", 0x1101, "600000"}, {"白云机场", 0x1101, "600004"}, {"陆家B股", 0x1102, "900902"}}});
        InitMarket shenzhen{"深圳", 0x1200, 20240315, 0, {{"指数", 0x1200, 0, 0}, {"A股", 0x1201, 1, 0}}, {}};
        // Empty sub-markets 0x1202 to 0x1205 fill the gap, so that the entry at index n has type
        // 0x1200 + n and 0x1206 lands at index 6. They start at index 1 and count 0 stocks, which
        // leaves 002001 at index 1 to 0x1206.
        for (WORD sub = 2; sub <= 5; ++sub) shenzhen.subMarkets.push_back({"其他", static_cast<WORD>(0x1200 | sub), 0, 1});
        shenzhen.subMarkets.push_back({"中小板", 0x1206, 1, 1});
        shenzhen.stocks = {{"平安银行", 0x1201, "000001"}, {"新和成", 0x1206, "002001"}};
        AddMarket(shenzhen);
    }
    void TearDown() override {
        ClearRestrictedMarkets();
        DestroyAllMarketTables();
        CurrentStockCode().Clear();
    }
    // Sets count to -1 first, so a call that leaves the count alone is told apart from one that
    // reports 0 stocks.
    std::vector<CStockInfo*> Stocks(const ViewParamBlock& request, int* position = nullptr) {
        std::vector<CStockInfo*> list;
        count = -1;
        link.GetStocks(&request, count, &list, position);
        return list;
    }

    // The program fills the current stock from the main data object.
    const testsupport::WiredEntry<void (*)(CStockInfo*, int)> currentStock_{GetCommServices().fillCurrentStock,
                                                                          &CZelMainLink::CopyCurrentStock};
    // Declared after the current-stock wiring, so it is built with the wiring in place and
    // destroyed before the wiring goes.
    CZelMainLink link;
    RecordingTarget target;
    // Holds the address of target and therefore has to be declared after it: members are destroyed
    // in reverse order, so the wiring ends first.
    const testsupport::WiredOfflineTarget wiredTarget_{&target};
    int count = 0;
};

TEST_F(ZelMainLinkTest, ASubMarketGivesItsStocksAndThePlaceOfTheAskedOne) {
    ViewParamBlock request = Request(0x1101, 0);
    request.stockCode.SetCode("600004");
    int position = -1;
    EXPECT_EQ(Codes(Stocks(request, &position)), (std::vector<std::string>{"600000", "600004"}));
    EXPECT_EQ(count, 2);
    // Positions count from 1: 600004 is the second stock of 0x1101.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Codes(Stocks(Request(0x1102, 0x100))), (std::vector<std::string>{"900902"}));
    // Without a list, the sub-market's first record, also at position 0.
    EXPECT_EQ(link.GetStocks(&request, count, nullptr, nullptr)->code.GetCode(), "600000");
    const ViewParamBlock second = Request(0x1102, 0);
    EXPECT_EQ(link.GetStocks(&second, count, nullptr, nullptr)->code.GetCode(), "900902");
    // Appended to a list that held records, the count is the list's size.
    std::vector<CStockInfo*> held{nullptr};
    link.GetStocks(&request, count, &held, nullptr);
    EXPECT_EQ(held.size(), 3u);
    EXPECT_EQ(count, 3);
    // An unknown type, a market that was not loaded and a category that does not fit the
    // sub-market each give an empty list and set the count to 0.
    for (const ViewParamBlock& nothing : {Request(0xFFFF, 0), Request(0x1301, 0), Request(0x1101, 0x700)}) {
        EXPECT_TRUE(Stocks(nothing).empty());
        EXPECT_EQ(count, 0);
    }
}

TEST_F(ZelMainLinkTest, MarketListsAndTheCombinationCollectInOrder) {
    // With market type 0 the sub-markets come from words, and the result follows their order:
    // 900902 of 0x1102 stands before 000001 of 0x1201, which puts the asked stock at position 2.
    ViewParamBlock listed = Request(0, 0x100, {0x1102, 0x1201});
    listed.stockCode = Code(0x1201, "000001");
    int position = -1;
    EXPECT_EQ(Codes(Stocks(listed, &position)), (std::vector<std::string>{"900902", "000001"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(position, 2);
    // 0x1141 gathers 0x1101, 0x1201 and 0x1206 over both exchanges; 0x1142 further down gives the
    // one stock of 0x1102.
    EXPECT_EQ(Codes(Stocks(Request(0x1141, 0x100))),
              (std::vector<std::string>{"600000", "600004", "000001", "002001"}));
    EXPECT_EQ(count, 4);
    // The combination's type is on no record: the asked code is found on
    // either exchange, its place counted over everything collected.
    for (const auto& [code, place] : {std::pair{"600004", 2}, std::pair{"000001", 3}, std::pair{"002001", 4}}) {
        ViewParamBlock all = Request(0x1141, 0x100);
        all.stockCode.SetCode(code);
        position = -1;
        Stocks(all, &position);
        EXPECT_EQ(position, place) << code;
    }
    EXPECT_EQ(Codes(Stocks(Request(0x1142, 0x100))), (std::vector<std::string>{"900902"}));
    int none = 5;
    const ViewParamBlock combined = Request(0x1141, 0x100);
    // Unlike a single sub-market, a combination gives no first record when called without a list.
    EXPECT_EQ(link.GetStocks(&combined, none, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Stocks(Request(0, 0x200)).empty());
    EXPECT_EQ(count, 0);
}

TEST_F(ZelMainLinkTest, ARestrictedMarketSendsOneNoticeAndGivesNothing) {
    AddRestrictedMarket(RestrictedMarketKey(0x1101));
    ViewParamBlock request = Request(0x1101, 0);
    request.stockCode.SetCode("600000");
    EXPECT_TRUE(Stocks(request).empty());
    EXPECT_EQ(count, 0);
    ASSERT_EQ(target.requests.size(), 1u);
    const std::string& notice = target.requests[0];
    ASSERT_EQ(notice.size(), 297u);
    EXPECT_EQ(notice.substr(0, 2), std::string("\x01\x0F", 2));
    // The market type comes low byte first, then the six characters of the code. The literal is
    // split because "\x11600000" would be read as one long hex escape.
    EXPECT_EQ(notice.substr(8, 8), std::string("\x01\x11" "600000", 8));
    EXPECT_EQ(notice[16], 34);
    EXPECT_EQ(notice[280], kRestrictedMarketNotice);
    SendRestrictedNotice(nullptr, 3);
    ASSERT_EQ(target.requests.size(), 2u);
    // Byte 2 rises by one from notice to notice. The cast back to BYTE lets 255 + 1 compare as 0.
    EXPECT_EQ(static_cast<BYTE>(target.requests[1][2]), static_cast<BYTE>(target.requests[0][2] + 1));
    // Without a stock the notice carries type 0x1000 and six zero bytes. The explicit length 8
    // keeps those zeros in the expected string.
    EXPECT_EQ(target.requests[1].substr(8, 8), std::string("\x00\x10\0\0\0\0\0\0", 8));
}

TEST_F(ZelMainLinkTest, TheCurrentStockAndTheFallbackObject) {
    // A null argument means the current stock code, which is still empty here, so there is nothing
    // to find.
    EXPECT_EQ(FindStockOrCurrent(nullptr, FALSE), nullptr);
    CurrentStockCode() = Code(0x1201, "000001");
    ASSERT_NE(FindStockOrCurrent(nullptr, FALSE), nullptr);
    EXPECT_EQ(FindStockOrCurrent(nullptr, FALSE)->GetName(), "平安银行");
    // Without an argument GetZelMain() gives the newest live object, which is the fixture's link
    // until another is built.
    EXPECT_EQ(GetZelMain(), &link);
    EXPECT_EQ(GetZelMain(&link), &link);
    EXPECT_EQ(link.GetMainObject(), &link);
    {
        CZelMainLink newer;
        EXPECT_EQ(GetZelMain(), &newer);
    }
    EXPECT_EQ(GetZelMain(), &link) << "the older object is the fallback again";
    // Objects that go out of order leave the newest live one.
    auto middle = std::make_unique<CZelMainLink>();
    auto newest = std::make_unique<CZelMainLink>();
    middle.reset();
    EXPECT_EQ(GetZelMain(), newest.get());
    newest.reset();
    EXPECT_EQ(GetZelMain(), &link);
}

TEST_F(ZelMainLinkTest, DragDataIsCopiedIntoTheSharedRecord) {
    DragDataRecord dragged;
    dragged.type = 7;
    dragged.SetName("自选股");
    SetDragData(&dragged);
    EXPECT_EQ(GetSharedDragData().Name(), "自选股");
    // The name is taken over but the type 7 is not: the shared record shows -1.
    EXPECT_EQ(GetSharedDragData().type, -1);
    SetDragData(nullptr);
    EXPECT_TRUE(GetSharedDragData().IsEmpty());
}

TEST_F(ZelMainLinkTest, TheCurrentStockIsWhatTheActiveObjectShows) {
    ShowingObject active;
    active.shown.code = Code(0x1102, "900902");
    active.shown.referencePrice = 321;
    // The record outlives the test; without an active object it stays as it is.
    GetCurrentStock()->code = Code(0x1201, "000001");
    EXPECT_EQ(GetCurrentStock()->code.GetCode(), "000001");
    link.SetActiveObject(&active);
    EXPECT_EQ(link.GetActiveObject(), &active);
    // The call refreshes the shared record through the wired CopyCurrentStock(), which takes it
    // from the active object's GetCurrentStockRecord().
    const CStockInfo* current = GetCurrentStock();
    EXPECT_EQ(current->code, active.shown.code);
    EXPECT_EQ(current->referencePrice, 321);
}

}  // namespace
