/*
 * Checks which index ticker requests are made for the status window's tickers and the stocks in
 * ExtraPushStocks. The fixture fills four markets, MakeStatusWindow creates the window with a Hong
 * Kong share in one entry, and MakeStatusIndexRequests appends its packets to the caller's list.
 * ReadTickerRequest turns them back into a kind and codes for comparing. The window, the extra
 * stocks, the server switch and the market tables are shared by the process, so TearDown resets
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "frame/CommRequestApi.h"
#include "frame/StatusIndexRequestApi.h"
#include "platform/base/ByteReader.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/ui/UiTest.h"

namespace frametest {
namespace {

using shelltest::TickerCode;

const StockCode kShanghai = TickerCode(0x1100, "1A0001");
const StockCode kShenzhen = TickerCode(0x1200, "2A01");
const StockCode kHongKong = TickerCode(0x2101, "00005");
const StockCode kForex = TickerCode(0x8100, "USDHKD");

// A ticker request: its kind from the route byte and its codes.
struct TickerRequest {
    int kind = 0;
    StockCodeList codes;
    friend bool operator==(const TickerRequest&, const TickerRequest&) = default;
};

// Reads the type word, the sequence byte and the route byte, whose upper six bits are the kind: a
// route byte of 4 gives kind 1. Skipping 12 bytes leads to the count at 16; the codes of 8 bytes
// start at 20.
TickerRequest ReadTickerRequest(const std::string& packet) {
    plat::ByteReader in(packet);
    EXPECT_EQ(in.U16(), kPacketIndexTickers);
    EXPECT_EQ(in.U8(), 0) << "sequence number";
    TickerRequest request;
    request.kind = in.U8() >> 2;
    in.Skip(12);
    request.codes.resize(in.U16());
    if (!request.codes.empty()) std::memcpy(request.codes.data(), packet.data() + 20, 8 * request.codes.size());
    return request;
}

// The program's status window over index, Hong Kong and foreign exchange
// markets, its tickers the two default indexes and a Hong Kong share.
class StatusIndexRequestTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
        shelltest::AddTickerMarket(0x2100, 1000, {{0x2101, "00005", "汇丰控股", 60000}});
        shelltest::AddTickerMarket(0x8100, 10000, {{0x8100, "USDHKD", "", 78123}});
    }
    void TearDown() override {
        // The window goes before the market tables from which its ticker was filled.
        if (ProgramStatusWindow() != nullptr) ProgramStatusWindow()->DestroyWindow();
        ProgramStatusWindow() = nullptr;
        ExtraPushStocks().clear();
        SetMultiServerSwitch(1);
        DestroyAllMarketTables();
        UiTest::TearDown();
    }
    void MakeStatusWindow() {
        auto* status = new CStatusBarWnd;
        ASSERT_TRUE(status->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24),
                                   CWnd::FromHandle(MakeTopLevel()), CStatusBarWnd::kControlId, nullptr));
        status->TickerData().Entry(1, 0).record.Copy(FindStockByCode(&kHongKong, FALSE));
        ProgramStatusWindow() = status;
    }
    // Starts at the given index, so that the caller's own packet, which is no ticker request, is
    // not parsed.
    static std::vector<TickerRequest> Requests(const std::vector<std::string>& packets, std::size_t from) {
        std::vector<TickerRequest> requests;
        for (std::size_t i = from; i < packets.size(); ++i) requests.push_back(ReadTickerRequest(packets[i]));
        return requests;
    }

    // One packet is in the list from the start, to show that requests are added behind it and that
    // the result is the size of the whole list.
    std::vector<std::string> packets_{"a packet of the caller's"};
};

TEST_F(StatusIndexRequestTest, WithoutTickersNothingIsAsked) {
    EXPECT_EQ(MakeStatusIndexRequests(packets_), 0);
    EXPECT_EQ(packets_.size(), 1u);
}

TEST_F(StatusIndexRequestTest, EachKindWithCodesGetsOneTickerRequestWithTheDialogsStocks) {
    MakeStatusWindow();
    ExtraPushStocks().push_back(FindStockByCode(&kForex, FALSE));
    // Four is the caller's packet and one request for each of the three kinds that have codes.
    EXPECT_EQ(MakeStatusIndexRequests(packets_), 4);
    EXPECT_EQ(packets_[0], "a packet of the caller's");
    EXPECT_EQ(Requests(packets_, 1), (std::vector<TickerRequest>{
                                         {1, {kShanghai, kShenzhen}}, {4, {kForex}}, {5, {kHongKong}}}));

    // One server for every kind: one request of every code.
    SetMultiServerSwitch(0);
    // Drops the three requests but keeps the caller's packet, so the next call starts from the
    // same list.
    packets_.resize(1);
    EXPECT_EQ(MakeStatusIndexRequests(packets_), 2);
    EXPECT_EQ(Requests(packets_, 1),
              (std::vector<TickerRequest>{{1, {kShanghai, kShenzhen, kHongKong, kForex}}}));
}

}  // namespace
}  // namespace frametest
