/*
 * Drives the right-hand panels (order queue, finance figures, rights events and live values) and
 * the pane that holds them as real windows over made-up markets, checking what they request, show,
 * scroll, paint and hand to their parent. The fixture fills the shared market tables and empties
 * the finance and rights data, so finance and rights records are added before a panel is given its
 * stock. The usual path is to set the stock, collect request packets through a window message,
 * feed a built answer or quote push to the panel's grid, and read the cells back as text. Answers
 * take the request index and key current at that moment, so they are built after the stock is set.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "foundation/ViewFlagBits.h"
#include "grid/CDefBuySellOrder.h"
#include "grid/CDefFinance.h"
#include "grid/CDefRightChartValue.h"
#include "grid/CDefRightPlacing.h"
#include "grid/CGridBuySellOrder.h"
#include "grid/CGridFinance.h"
#include "grid/CGridRightBase.h"
#include "grid/CTabRight.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/QuotePushPacket.h"
#include "views/CViewRight.h"
#include "views/CoolTabNotify.h"
#include "views/PanelRequestArgs.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WindowApi.h"

namespace gridtest {
namespace {

// A parent that notes the keys and double clicks its panels hand on.
class PanelHost : public CWnd {
public:
    // Entries keep the order of arrival, so a test can compare the whole sequence at once, as "key
    // 107" or "dblclk 15,26".
    std::vector<std::string> log;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) log.push_back("key " + std::to_string(wParam));
        if (message == WM_LBUTTONDBLCLK) {
            // The casts to short keep the sign of a coordinate, so a point left of or above the
            // host's origin reads as negative instead of a number near 65535.
            log.push_back("dblclk " + std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                          std::to_string(static_cast<short>(HIWORD(lParam))));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Panel windows of stocks of a share, a Hong Kong and a futures market
// under a host window.
class RightPanelsTest : public GridFixture {
protected:
    // The market tables are shared by the whole process, so they are dropped before the four
    // markets are added; otherwise stocks from an earlier test could still be found.
    void SetUp() override {
        GridFixture::SetUp();
        DestroyAllMarketTables();
        BuildColumnDefTable();
        // The last number of a stock is the reference price its signs are measured from: with
        // 10000, which shows as 10.00, a price of 10100 reads "+10.10" and 9900 reads "-9.90".
        disktest::AddQuotedMarket(0x1100, {{0x1101, "600001", 10000}});
        disktest::AddMarket(0x2100, {{0x2101, "00005", 5000}});
        disktest::AddMarket(0x4000, {{0x4001, "IF0001", 3000}});
        disktest::AddMarket(0x8000, {{0x8001, "USDJPY", 1000}});
        // The top window and the host are both visible because IsWindowVisible also looks at the
        // ancestors; under a hidden parent the pane test's visibility checks would fail for a
        // shown panel.
        CWnd* top = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 700}));
        host_ = std::make_unique<PanelHost>();
        ASSERT_TRUE(host_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), top, 7));
        EmptyFinanceData();
        EmptyExRightsData();
    }
    // Panels go before the host because their windows are its children, and both go before the
    // market tables, since panels may still point at stocks held there.
    void TearDown() override {
        panels_.clear();
        host_.reset();
        DestroyAllMarketTables();
        ClearFinanceData(TRUE);
        ClearExRightsData(TRUE);
        GridFixture::TearDown();
    }

    static CStockInfo* Stock(const char* code, WORD type) { return FindStock(code, type, kFindByCode, FALSE); }

    // Creates a panel whose window id is its kind, 200 wide and with its corner at (10,20) in the
    // host; the double click test counts on that offset. The fixture owns the panel, so the
    // returned pointer is good until TearDown and must not be deleted.
    template <class Panel>
    Panel* Open(int kind, int height = 400) {
        auto panel = std::make_unique<Panel>();
        EXPECT_TRUE(panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 20 + height), host_.get(),
                                  static_cast<UINT>(kind)));
        Panel* made = panel.get();
        panels_.push_back(std::move(panel));
        return made;
    }

    // The packets the panel's grid builds for the pane's request cycle.
    static std::vector<std::string> Requests(CWnd& panel, int kind, CStockInfo* stock) {
        // Packets come back by two ways: the handler may append some to this list itself, and one
        // more may be left in args.packet with its size in length. Both are gathered here in that
        // order, so a length of zero simply means there is no packet of the second kind.
        std::vector<std::string> packets;
        const BYTE index = 9;
        WORD length = 0;
        PanelRequestArgs args;
        args.kind = kind;
        args.requestIndex = &index;
        args.length = &length;
        args.stock = stock;
        args.packets = &packets;
        // SendMessage returns only after the handler has run, which is why args may point at
        // locals. A posted message would leave those pointers dangling.
        panel.SendMessage(g_msgParent, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&args));
        if (length > 0) packets.push_back(args.packet);
        // Checked even when nothing is asked: the length must then be 0 and the packet empty, so
        // the two cannot disagree about whether there is a request.
        EXPECT_EQ(length, args.packet.size());
        return packets;
    }
    // Wraps the bytes as a finished answer and hands it straight to the grid, so no connection is
    // involved and the cells can be read as soon as this returns.
    static void Deliver(CKxGridTable& grid, const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        grid.ReceiveAnswer(&event);
    }
    // An answer's header: the grid's current request and key.
    static RequestHeader HeaderFor(const CKxGridTable& grid, WORD type) {
        // Read at the time of the call, so a header made before the panel changes its stock may
        // carry a key that the grid no longer uses.
        RequestHeader header;
        header.type = type;
        header.requestIndex = GetCurrentRequestIndex();
        header.key = grid.GetRequestKey();
        return header;
    }
    // An answer to the grid: its type, 4 bytes unread and the count at 24
    // (i32 or i16), then the records.
    template <class Record>
    static std::string OrderAnswer(const CKxGridTable& grid, WORD type, const std::vector<Record>& records,
                                   bool longCount) {
        PacketWriter packet(HeaderFor(grid, type));
        if (longCount) {
            packet.Put(bsolayout::kCountAt, static_cast<std::int32_t>(records.size()));
        } else {
            packet.Put(bsolayout::kCountAt, static_cast<std::int16_t>(records.size()));
        }
        // Records start at a fixed offset whichever width the count has, so the gap after a 2 or 4
        // byte count is padded out here.
        packet.PadTo(bsolayout::kRecordsAt);
        packet.Records<Record>(records);
        return packet.Take();
    }
    // The grid's cells of a row joined by "|", lines by "/".
    static std::string Row(const CKxGridTable& grid, int row) {
        // A cell holds several lines, split by the same function the grid offers for it;
        // "09:31\r\n+10.10" in the first column becomes "09:31/+10.10" before the first "|".
        std::string text;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            if (column > 0) text += "|";
            const std::vector<CString> lines = CGridBuySellOrder::SplitLines(grid.GetItemText(row, column));
            for (std::size_t k = 0; k < lines.size(); ++k) text += (k ? "/" : "") + std::string(lines[k].GetString());
        }
        return text;
    }
    static std::string Cell(const CKxGridTable& grid, int row, int column) {
        return std::string(grid.GetItemText(row, column).GetString());
    }

    std::unique_ptr<PanelHost> host_;
    // Holds panels of different classes through their common base; Open hands out the typed
    // pointer before it moves the panel in here.
    std::vector<std::unique_ptr<CWnd>> panels_;
};

// Builds a trade with five levels that step away from the best prices by 100, which is 0.10. Bid
// volumes run 100, 200 up to 500 and ask volumes 200, 400 up to 1000, so a mixed-up side or level
// shows in the text. The volume is the day's running total, not that of the single trade.
BuySellOrderData StockOrder(int minute, std::uint32_t volume, std::int32_t price, std::int32_t bid, std::int32_t ask) {
    BuySellOrderData record{};
    record.minute = static_cast<std::int16_t>(minute);
    record.volume = volume;
    record.price = price;
    for (int n = 0; n < 5; ++n) {
        record.bids[n] = {bid - 100 * n, 100u * static_cast<unsigned>(n + 1)};
        record.asks[n] = {ask + 100 * n, 200u * static_cast<unsigned>(n + 1)};
    }
    return record;
}

TEST_F(RightPanelsTest, TheOrderQueueAsksByMarketClassAndNotAgainForTheStockItShows) {
    auto* panel = Open<CDefBuySellOrder>(40031, 60);
    auto* grid = dynamic_cast<CGridBuySellOrder*>(panel->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Requests(*panel, 40031, Stock("USDJPY", 0x8001)).size(), 0u) << "no request type for 0x8000";
    // The request type follows the market class in the high part of the stock's type: 0x1101 asks
    // with 0x0602, 0x2101 with 0x0607 and 0x4001 with 0x0608. The same panel serves the three in
    // turn without a SetStock between them.
    const struct {
        const char* code;
        WORD type;
        WORD request;
    } cases[] = {{"600001", 0x1101, 0x0602}, {"00005", 0x2101, 0x0607}, {"IF0001", 0x4001, 0x0608}};
    for (const auto& c : cases) {
        CStockInfo* stock = Stock(c.code, c.type);
        const std::vector<std::string> packets = Requests(*panel, 40031, stock);
        ASSERT_EQ(packets.size(), 1u) << c.code;
        const PacketReader request(packets[0].data(), static_cast<int>(packets[0].size()));
        EXPECT_EQ(request.Length(), 36u);
        EXPECT_EQ(request.Type(), c.request);
        EXPECT_EQ(request.RequestIndex(), 9);
        EXPECT_EQ(request.Key(), grid->GetRequestKey());
        EXPECT_EQ(request.Code(), stock->code);
        EXPECT_EQ(request.Get<WORD>(16), 2);
        EXPECT_EQ(request.CodeAt(20), stock->code);
        EXPECT_EQ(request.Get<WORD>(30), 5) << "a grid too small for five rows still asks for five";
    }
    // With rows of the stock shown nothing is asked again.
    panel->SetStock(Stock("600001", 0x1101));
    ASSERT_EQ(Requests(*panel, 40031, Stock("600001", 0x1101)).size(), 1u);
    // Until this answer brings a row the panel keeps asking, as the request just above shows. One
    // row is enough to stop it for this stock.
    Deliver(*grid, OrderAnswer(*grid, 0x0602, std::vector{StockOrder(1, 500, 10000, 9900, 10000)}, true));
    EXPECT_EQ(Requests(*panel, 40031, Stock("600001", 0x1101)).size(), 0u);
    EXPECT_EQ(Requests(*panel, 40031, Stock("IF0001", 0x4001)).size(), 1u) << "another stock is asked";
}

TEST_F(RightPanelsTest, OrderRowsShowEachTradesVolumeSideAndFiveLevelsAndPushesAppendNewTradesOnly) {
    auto* panel = Open<CDefBuySellOrder>(40031);
    CStockInfo* stock = Stock("600001", 0x1101);
    panel->SetStock(stock);
    auto& grid = *panel->GetGrid();
    // Minutes travel as an index into the market's trading day, not as clock time, so the index
    // for 9:31 is looked up and the later trades add to it.
    const int m0931 = ClockToMinuteIndex(0x1101, 931);
    Deliver(grid, OrderAnswer(grid, 0x0602,
                              std::vector{StockOrder(m0931, 500, 10000, 10000, 10100),
                                          // At the ask: bought; 300 more.
                                          StockOrder(m0931, 800, 10100, 10000, 10100),
                                          // The volume did not grow: the cumulative volume.
                                          StockOrder(m0931 + 1, 800, 9900, 9900, 10000)},
                              true));
    // The first column follows from the running totals 500, 800, 800 in lots of 100: 500 gives 5,
    // 800 - 500 gives 3, and with no growth the full 800 gives 8. The side comes from comparing
    // the price with the record's own best bid and ask, while the sign of the price comes from the
    // reference of 10.00, so a price equal to it gets a blank.
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(Cell(grid, 0, 0), "09:31\r\n 10.00\r\n?5\r\n-卖") << "at the bid: sold; the whole volume";
    // Only the text up to the first "|" is compared, which is the trade column; the level columns
    // are checked on their own.
    EXPECT_EQ(Row(grid, 1).substr(0, Row(grid, 1).find('|')), "09:31/+10.10/?3/+买");
    EXPECT_EQ(Row(grid, 2).substr(0, Row(grid, 2).find('|')), "09:32/-9.90/?8/-卖");
    // Level 2: ask 10.20 with 400, bid 9.90 with 200, in lots of 100.
    EXPECT_EQ(Cell(grid, 1, 2), "+10.20\r\n?4\r\n-9.90\r\n?2");

    // A push of the stock: a new trade appends a row, the same one nothing.
    QuoteRecordHead head{stock->code, {}};
    // A push gives the trade's own volume in lastVolume, so 700 shows as 7 lots without being set
    // against the row before. Last price and best ask are both 10200, which makes the trade a buy.
    head.values.minute = static_cast<std::uint16_t>(m0931 + 2);
    head.values.lastVolume = 700;
    StockQuoteBody body{};
    body.last = 10200;
    body.bids[0].price = 10100;
    body.asks[0] = {10200, 900};
    const std::string push = testsupport::QuotePushPacket(head, body);
    Deliver(grid, push);
    Deliver(grid, push);
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(Cell(grid, 3, 0), "09:33\r\n+10.20\r\n?7\r\n+买");
    // The pushed bid has a price but a volume of zero, so its volume line is the empty-value text
    // with its first character replaced by "?".
    EXPECT_EQ(Cell(grid, 3, 1), "+10.20\r\n?9\r\n+10.10\r\n?" + std::string(GetEmptyValueText().Mid(1)));
}

// A day's queue is laid out and painted once, after its last row, in
// rows as high as painting them makes them: the bar then holds the whole
// day and the last trade is in view, as row by row; a shorter day after
// it shrinks both.
TEST_F(RightPanelsTest, ADaysOrderQueueEndsOnItsLastRowWithTheBarOverAllRows) {
    auto* panel = Open<CDefBuySellOrder>(40031, 300);
    panel->SetStock(Stock("600001", 0x1101));
    auto& grid = *panel->GetGrid();
    // Reads range, page and position together so that one comparison catches a change in any of
    // the three.
    const auto bar = [&] {
        SCROLLINFO info{};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        ::GetScrollInfo(grid.m_hWnd, SB_VERT, &info);
        return std::vector{info.nMax, static_cast<int>(info.nPage), info.nPos};
    };
    // The longer day comes first, so the second round checks that range and position left by 60
    // rows do not survive an answer of 25.
    for (const int trades : {60, 25}) {
        std::vector<BuySellOrderData> day;
        for (int i = 0; i < trades; ++i) day.push_back(StockOrder(i, 100u * (i + 1), 10000, 9900, 10000));
        Deliver(grid, OrderAnswer(grid, 0x0602, day, true));
        ASSERT_EQ(grid.GetRowCount(), trades);
        std::vector<int> heights;
        // Heights are taken before the first paint and compared after it. If painting still
        // resized a row, the scroll range worked out earlier would no longer match the rows.
        for (int row = 0; row < trades; ++row) heights.push_back(grid.GetRowHeight(row));
        plat::RecordingDC dc(200, 300);
        grid.SendMessage(WM_PRINTCLIENT, dc.m_hDC.value, PRF_CLIENT);
        for (int row = 0; row < trades; ++row) {
            ASSERT_EQ(grid.GetRowHeight(row), heights[static_cast<std::size_t>(row)]) << "painting sized row " << row;
        }
        const std::vector<int> shown = bar();
        // Recomputes the bar from the present rows; an unchanged result shows that delivering the
        // answer had already left it right.
        grid.UpdateScrollBars();
        EXPECT_EQ(bar(), shown) << "the bar as a fresh update sets it, " << trades;
        EXPECT_GE(grid.GetVisibleCellRange().maxRow, trades - 1) << trades;
        // Even 25 rows are taller than the 300 high panel, so a position of zero would mean the
        // view stayed at the top instead of following the last trade.
        EXPECT_GT(grid.GetScrollPos32(SB_VERT), 0) << trades;
    }
}

// Every price and level reads as its values formatted on their own,
// whatever texts the day before left: prices and volumes 1024 apart (which
// share the kept texts' places), then the same day after the reference
// price and the lot changed, and back.
TEST_F(RightPanelsTest, OrderLevelsReadAsEachValueFormattedAloneAcrossDays) {
    auto* panel = Open<CDefBuySellOrder>(40031);
    CStockInfo* stock = Stock("600001", 0x1101);
    panel->SetStock(stock);
    auto& grid = *panel->GetGrid();
    std::vector<BuySellOrderData> day;
    for (int i = 0; i < 8; ++i) {
        // Odd rows rise and even rows fall from 10000, giving 10000, 11024, 7952, 13072 and so on,
        // so neighbouring prices are different values that lie whole multiples of 1024 apart. The
        // lowest bid, 9900 - 7 * 1024 - 400 = 2332, stays above zero.
        BuySellOrderData record = StockOrder(i, 100u * (i + 1), 10000 + (i % 2 ? 1024 : -1024) * i, 9900 - 1024 * i,
                                             10000 + 1024 * i);
        // In lots of 100 the ask volumes come to 1024 * (i + n) + 1, that is 1, 1025, 2049 and so
        // on. They also share a place with one another, and a text kept without checking its value
        // would show up as a wrong number.
        for (int n = 0; n < 5; ++n) record.asks[n].volume = 100u * 1024 * static_cast<unsigned>(i + n) + 100;
        day.push_back(record);
    }
    // The first row's price last: the next day starts where this one ended.
    day.push_back(StockOrder(8, 900, 10000, 10000, 10000));
    // The expected text is made afresh from the stock's present reference price, which the loop
    // below changes, so the lambda must reach the live stock and not a copy of the price.
    const auto price = [&](std::int32_t value) {
        return std::string(FormatIntText(value, stock->referencePrice, GetPriceUnit(&stock->code),
                                         static_cast<short>(GetPriceDecimals(&stock->code)), 0));
    };
    // Volumes are formatted without a reference and the first character, the place of the sign, is
    // swapped for the "?" mark. 200 shares give "?2" with a lot of 100 and "?20" with a lot of 10.
    const auto volume = [](std::uint32_t value, int lot) {
        return "?" + std::string(FormatIntText(static_cast<int>(value / static_cast<unsigned>(lot)), 0, 1, 0, 0).Mid(1));
    };
    // The middle day moves both inputs at once: 10000 is level with the reference on the first day
    // but below 10256 on the second, and a lot of 10 makes volumes ten times as large. The third
    // day returns to the first settings to show that nothing of the second is kept.
    const struct {
        std::int32_t reference;
        std::uint16_t lot;  // 0: the market's
    } days[] = {{10000, 0}, {10256, 10}, {10000, 0}};
    for (const auto& d : days) {
        stock->referencePrice = d.reference;
        // Only the first record carries the lot size, yet the checks expect it in the rows after
        // it too, so the lot of the first record holds for the whole answer.
        day[0].lotSize = d.lot;
        Deliver(grid, OrderAnswer(grid, 0x0602, day, true));
        ASSERT_EQ(grid.GetRowCount(), static_cast<int>(day.size()));
        const int lot = GetLotSize(&stock->code, d.lot);
        for (int i = 0; i < static_cast<int>(day.size()); ++i) {
            const BuySellOrderData& r = day[static_cast<std::size_t>(i)];
            EXPECT_EQ(std::string(CGridBuySellOrder::SplitLines(grid.GetItemText(i, 0))[1]), price(r.price))
                << d.reference << " row " << i;
            for (int n = 0; n < 5; ++n) {
                EXPECT_EQ(Cell(grid, i, n + 1), price(r.asks[n].price) + "\r\n" + volume(r.asks[n].volume, lot) +
                                                    "\r\n" + price(r.bids[n].price) + "\r\n" +
                                                    volume(r.bids[n].volume, lot))
                    << d.reference << " row " << i << " level " << n;
            }
        }
    }
}

TEST_F(RightPanelsTest, HongKongLevelsStepFromTheBestPricesAndFuturesShowOpenInterest) {
    auto* panel = Open<CDefBuySellOrder>(40031);
    panel->SetStock(Stock("00005", 0x2101));
    auto& grid = *panel->GetGrid();
    HKBuySellOrderData hk{};
    // A lot of 400 would turn 800 shares into 2, so the expected "?800" also shows that the lot is
    // left out of the levels.
    hk.lotSize = 400;
    hk.volume = 8000;
    hk.price = 5000;
    hk.bestBid = 4990;
    hk.bestAsk = 5000;
    // Hong Kong records give volumes for the levels but only the best prices, so the grid has to
    // work out the other prices itself. Column 3 is the third level: 5000 + 2 * 25 = 5050 and 4990
    // - 2 * 25 = 4940.
    for (int n = 0; n < 5; ++n) hk.askVolumes[n] = hk.bidVolumes[n] = 800;
    Deliver(grid, OrderAnswer(grid, 0x0607, std::vector{hk}, false));
    ASSERT_EQ(grid.GetRowCount(), 1);
    // Two steps of 0.025 above 5.000 and below 4.990; Hong Kong volumes
    // are shares.
    EXPECT_EQ(Cell(grid, 0, 3), "+5.050\r\n?800\r\n-4.940\r\n?800");

    panel->SetStock(Stock("IF0001", 0x4001));
    FuturesBuySellOrderData first{};
    first.volume = 10;
    first.price = 3000;
    first.openInterest = 500;
    first.referenceOpenInterest = 450;
    first.counts[0] = 7;
    // A copy that differs only in volume and open interest, so the changed cells of the second row
    // can come from nothing else: 500 - 450 gives 50 in the first row and 520 - 500 gives 20 in
    // the second.
    FuturesBuySellOrderData second = first;
    second.volume = 30;
    second.openInterest = 520;
    Deliver(grid, OrderAnswer(grid, 0x0608, std::vector{first, second}, false));
    ASSERT_EQ(grid.GetRowCount(), 2);
    const std::string zero(GetEmptyValueText().GetString());
    const std::string markedZero = "?" + zero.substr(1);
    // The first change is against the reference, later ones against the
    // record before.
    EXPECT_EQ(Cell(grid, 0, 2), "+500\r\n?50\r\n" + zero + "\r\n" + markedZero);
    EXPECT_EQ(Cell(grid, 1, 2), "+520\r\n?20\r\n" + zero + "\r\n" + markedZero);
    EXPECT_EQ(Cell(grid, 1, 3).substr(0, 2), "+7");
    const std::string zeros = zero + "\r\n" + markedZero + "\r\n" + zero + "\r\n" + markedZero;
    EXPECT_EQ(Cell(grid, 1, 4), zeros);
    EXPECT_EQ(Cell(grid, 1, 5), zeros);

    // A count past the packet reads what it holds.
    std::string cut = OrderAnswer(grid, 0x0608, std::vector{first}, false);
    // The count is overwritten after the packet is built, so 4000 records are announced and one is
    // there. The row count must be bounded by the packet's length, or the grid would read past its
    // end.
    Put(cut, bsolayout::kCountAt, std::int16_t{4000});
    Deliver(grid, cut);
    EXPECT_EQ(grid.GetRowCount(), 1);
}

TEST_F(RightPanelsTest, FinanceValuesShowTheirUnitsTrimmedAndSigned) {
    // The field decides the unit the value is given in. Field 11151 counts in 万 and turns to 亿
    // from 10000 up, so 12345 gives 1.2345 and is cut to 1.23亿. Fields 11172 and 11181 count in
    // thousands: 250000 is 2.5亿 and 3001 is 300.1万. Trailing zeros are dropped.
    const struct {
        double value;
        WORD field;
        const char* text;
    } cases[] = {
        {12345, 11151, "1.23亿"}, {800, 11151, "800万"},       {0.004, 11195, "0.004元"},
        {1234.5, 11195, "1234.5元"}, {-5, 11195, " -5元"},    {0, 11151, ""},
        {250000, 11172, "2.5亿"},  {3001, 11181, "300.1万"},  {12.5, 11199, "12.5％"},
        {5e12, 11151, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CDefFinance::FinanceValueText(c.value, c.field), CString(c.text)) << c.value;
}

TEST_F(RightPanelsTest, TheFinancePanelWritesItsRowsAndTheRightsPanelItsEvents) {
    CStockInfo* stock = Stock("600001", 0x1101);
    FinanceRecord record;
    record.SetHead(1);
    record.values[3] = 12345;  // 总股本, in 10 thousand shares
    // The record is stored before the panel gets its stock; SetStock then fills the rows from the
    // stored data, with no answer delivered.
    AddFinanceRecord(stock->code, record);
    auto* finance = Open<CDefFinance>(40030);
    finance->SetStock(stock);
    const CKxGridTable& grid = *finance->GetGrid();
    EXPECT_EQ(grid.GetRowCount(), 37);
    EXPECT_EQ(Cell(grid, 0, 0), "总股本");
    EXPECT_EQ(Cell(grid, 0, 1), "1.23亿");
    EXPECT_EQ(Cell(grid, 1, 1), "") << "流通A股 not given";
    EXPECT_EQ(grid.GetTitle(), "财务报表");

    ExRightsRecords* events = GetOrCreateExRights(&stock->code);
    // Ratios are stored per share and shown per ten: 0.25 becomes 派2.5元, 0.3 becomes 送3 and 0.2
    // becomes 配2. The placing price of 4.5 is already a price and is not multiplied.
    events->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20240615, 0, 0, 0, 0.25f)));
    events->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20051201, 0.3f, 0.2f, 4.5f, 0)));
    auto* rights = Open<CDefRightPlacing>(40032);
    rights->SetStock(stock);
    const CKxGridTable& rows = *rights->GetGrid();
    ASSERT_EQ(rows.GetRowCount(), 2);
    EXPECT_EQ(Cell(rows, 0, 0), "24/06/15 10派2.5元") << "a dividend-only event";
    EXPECT_EQ(Cell(rows, 1, 0), "05/12/01 10送3 10配2 配价4.5元");
    rights->SetStock(Stock("IF0001", 0x4001));
    EXPECT_EQ(rows.GetRowCount(), 0) << "no events: no rows left";
}

TEST_F(RightPanelsTest, TheValuePanelAsksForLimitsAndFiguresAndCountsEachPush) {
    CStockInfo* stock = Stock("600001", 0x1101);
    auto* panel = Open<CDefRightChartValue>(40034);
    panel->SetStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(panel->GetGrid());
    ASSERT_NE(grid, nullptr);
    const std::vector<std::string> packets = Requests(*panel, 40034, stock);
    ASSERT_EQ(packets.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const PacketReader packet(packets[k].data(), static_cast<int>(packets[k].size()));
        EXPECT_EQ(packet.Length(), 28u);
        EXPECT_EQ(packet.Type(), k == 0 ? 0x0207 : 0x0606);
        EXPECT_EQ(packet.Count(), 1);
        EXPECT_EQ(packet.Key(), grid->GetRequestKey());
        EXPECT_EQ(packet.CodeAt(20), stock->code);
    }

    StockValueAnswer values{};
    values.minute = 0;
    values.totalVolume = 120000;
    values.totalAmount = 1.2e6f;
    values.lastPrice = 10100;
    values.trades = 40;
    values.average10 = 9900;
    // This answer's struct includes its own header, so the bytes are copied whole and the type,
    // request index and key are then written over the start, at offsets 0, 2 and 4.
    std::string answer(reinterpret_cast<const char*>(&values), sizeof values);
    Put(answer, 0, WORD{0x0606});
    Put(answer, 2, GetCurrentRequestIndex());
    Put(answer, 4, grid->GetRequestKey());
    Deliver(*grid, answer);
    const CString placeholder = GetEmptyValueText();
    EXPECT_EQ(Cell(*grid, 2, 0), "市盈率");
    EXPECT_EQ(grid->GetItemText(2, 1), placeholder) << "no earnings per share";
    // Worked from the answer: an amount of 1.2e6 is 120.00万, and 120000 shares over 40 trades are
    // 3000 each, which is 30 lots of 100.
    EXPECT_EQ(Cell(*grid, 5, 1), "120.00万");
    EXPECT_EQ(Cell(*grid, 6, 1), "40笔");
    EXPECT_EQ(Cell(*grid, 7, 1), "30手");
    EXPECT_EQ(Cell(*grid, 11, 1), "-9.90") << "against the last price";

    PacketWriter limits(HeaderFor(*grid, kPacketPriceLimits));
    limits.Put(PriceLimitRecord{{}, 11000.0f, 9000.0f});
    Deliver(*grid, limits.Take());
    EXPECT_EQ(Cell(*grid, 0, 0), "涨停价");
    EXPECT_EQ(Cell(*grid, 0, 1), "+11.00");
    EXPECT_EQ(Cell(*grid, 1, 1), "-9.00");

    // Each push of the stock adds a trade, an unchanged volume too; a
    // smaller volume or another stock changes nothing.
    auto push = [&](const CStockInfo& of, std::uint32_t volume) {
        StockQuoteBody body{};
        body.last = 10200;
        body.volume = volume;
        body.amount = 1.3e6f;
        Deliver(*grid, testsupport::QuotePushPacket(QuoteRecordHead{of.code, {}}, body));
    };
    // Only the first push counts, taking the trades from 40 to 41. The second falls below the
    // 120000 already known and the third belongs to another stock, so neither may add one.
    push(*stock, 120000);
    push(*stock, 119000);
    push(*Stock("IF0001", 0x4001), 500000);
    EXPECT_EQ(Cell(*grid, 6, 1), "41笔");
    EXPECT_EQ(grid->GetValues()->lastPrice, 10200);
}

TEST_F(RightPanelsTest, PanelsHandPlusMinusAndDoubleClicksToThePaneAndScrollOnUpDown) {
    auto* panel = Open<CDefRightPlacing>(40032, 60);
    panel->SendMessage(WM_KEYDOWN, VK_ADD, 0);
    panel->SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    // The panel hands the click on in its parent's coordinates, so its corner at (10,20) turns
    // (5,6) into (15,26). The grid's point (1,2) gets the same offset once and arrives as (11,22).
    panel->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 6));
    // The grid's double click goes through the panel, not to a stock (its
    // point as the grid has it).
    panel->GetGrid()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(1, 2));
    panel->GetGrid()->SendMessage(WM_KEYDOWN, VK_ADD, 0);
    EXPECT_EQ(host_->log, (std::vector<std::string>{"key 107", "key 109", "dblclk 15,26", "dblclk 11,22", "key 107"}));

    CStockInfo* stock = Stock("600001", 0x1101);
    ExRightsRecords* events = GetOrCreateExRights(&stock->code);
    // Twenty events are far more than a panel 60 high can show, so the arrow keys below have room
    // to scroll.
    for (int k = 0; k < 20; ++k) {
        events->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20000101 + k, 0, 0, 0, 0.1f)));
    }
    panel->OnPanelSelected(40028, stock);
    EXPECT_EQ(panel->GetStock(), nullptr) << "a bottom mode's kind hands no stock";
    panel->OnPanelSelected(40032, stock);
    CKxGridTable& grid = *panel->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 20);
    const int firstShown = grid.GetVisibleCellRange().minRow;
    // Sent to the panel and not to its grid, so the panel itself has to pass the arrow on as a
    // scroll.
    panel->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_GT(grid.GetVisibleCellRange().minRow, firstShown);
    panel->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(grid.GetVisibleCellRange().minRow, firstShown);
}

// The panel grids paint their body cells in the panels' font
// "右边小图表格字体", whatever the report font is, and follow it when the
// font settings change it: their rows are that font's lines high (the
// order queue's four lines).
TEST_F(RightPanelsTest, PanelGridsPaintTheirBodyInTheRightPanelFontAsTheSettingsChangeIt) {
    CPublicData& settings = *GetPublicData();
    FontItem* panelFont = settings.GetFontItem(CGridRightBase::kCellFontItem);
    ASSERT_NE(panelFont, nullptr);
    ASSERT_NE(settings.GetFontItem(CKxGridCtrl::kBodyFontItem), nullptr);
    // As the font page of the settings does.
    const auto setFont = [](FontItem& item, int height) {
        LOGFONT look{};
        // Starts from the font in use and changes only its height, so face and weight stay as set.
        // The item owns the new font and frees the old one on assignment, so nothing may go on
        // holding the old pointer.
        item.GetFont()->GetLogFont(&look);
        look.lfHeight = height;
        auto font = std::make_unique<CFont>();
        ASSERT_TRUE(font->CreateFontIndirect(&look));
        item.font = std::move(font);
    };
    const auto heightOf = [](const FontItem& item) {
        LOGFONT look{};
        item.GetFont()->GetLogFont(&look);
        return static_cast<int>(look.lfHeight);
    };
    FontItem& reportFont = *settings.GetFontItem(CKxGridCtrl::kBodyFontItem);
    // The settings are shared with other tests, so both heights are noted here and put back at the
    // end.
    const int panelHeight = heightOf(*panelFont);
    const int reportHeight = heightOf(reportFont);
    // A height of 12 differs from the 20 and 28 tried below, so a cell painted in the report font
    // would put a second or wrong height in the set.
    setFont(reportFont, 12);
    CStockInfo* stock = Stock("600001", 0x1101);
    FinanceRecord record;
    record.SetHead(1);
    record.values[3] = 12345;
    AddFinanceRecord(stock->code, record);
    auto* finance = Open<CDefFinance>(40030);
    finance->SetStock(stock);
    auto* orders = Open<CDefBuySellOrder>(40031);
    orders->SetStock(stock);
    CKxGridTable& queue = *orders->GetGrid();
    Deliver(queue, OrderAnswer(queue, 0x0602, std::vector{StockOrder(0, 500, 10000, 10000, 10100)}, true));
    ASSERT_EQ(queue.GetRowCount(), 1);
    // The heights of the texts a grid paints in its first row.
    const auto paintedHeights = [](CKxGridTable& grid) {
        plat::RecordingDC dc(200, 400);
        grid.SendMessage(WM_PRINTCLIENT, dc.m_hDC.value, PRF_CLIENT);
        std::set<LONG> heights;
        // The first row that is not fixed ends here, so text starting lower belongs to later rows.
        // Empty texts are left out because the font chosen for them cannot be seen.
        const int bottom = grid.GetRowHeight(grid.GetFixedRowCount());
        for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
            if (text.rect.top < bottom && !text.text.empty()) heights.insert(text.font.lfHeight);
        }
        return heights;
    };
    for (const int height : {20, 28}) {
        SCOPED_TRACE(height);
        // The panels get no new stock or answer after this, so both the painted font and the row
        // heights have to follow the settings alone.
        setFont(*panelFont, height);
        EXPECT_EQ(paintedHeights(*finance->GetGrid()), std::set<LONG>{height});
        EXPECT_EQ(paintedHeights(queue), std::set<LONG>{height});
        CClientDC dc(&queue);
        CFont* old = dc.SelectObject(panelFont->GetFont());
        const int line = dc.GetTextExtent("A").cy;
        // The old font goes back before the next round replaces the panel font, so the device
        // context is not left holding a font that is about to be freed.
        dc.SelectObject(old);
        // If a line is 20 high, the queue's row is 2 + 80 + 4 = 86 and a finance row is 24. The
        // line is measured from the font because it need not equal the height asked for.
        EXPECT_EQ(queue.GetRowHeight(0), 2 + 4 * line + 4) << "four lines of the panel font";
        EXPECT_EQ(finance->GetGrid()->GetRowHeight(1), line + 4) << "a line of the panel font";
    }
    setFont(*panelFont, panelHeight);
    setFont(reportFont, reportHeight);
}

TEST_F(RightPanelsTest, ThePaneMakesEachKindsPanelOnceFromItsStripAndHidesThemWhenTheTabsChange) {
    auto* pane = new CViewRight;
    ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), host_.get(), 3));
    auto* strip = dynamic_cast<CTabRight*>(pane->ShowBottomTabs(viewflag::kShowTabs));
    ASSERT_NE(strip, nullptr);
    strip->ResetTabs(FALSE, 4, 0x1101);
    // A click on a tab whose panel has no window yet makes it.
    CoolTabNotify click;
    click.code = CoolTabNotify::kClick;
    click.strip = strip;
    // The message carries the tab's position in the strip, not the panel's kind, so the kind is
    // looked up first. The notification lives on the stack, which works because the send waits for
    // the handler.
    pane->SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(strip->FindTabByKind(40032)),
                      reinterpret_cast<LPARAM>(&click));
    ASSERT_NE(dynamic_cast<CDefRightPlacing*>(pane->FindPanel(40032)), nullptr);
    EXPECT_EQ(pane->GetPanelId(), 40032);
    pane->SelectPanel(40030);
    CWnd* finance = pane->FindPanel(40030);
    ASSERT_NE(dynamic_cast<CDefFinance*>(finance), nullptr);
    EXPECT_TRUE(finance->IsWindowVisible());
    EXPECT_EQ(strip->GetCurSel(), strip->FindTabByKind(40030));
    pane->SelectPanel(40030);
    EXPECT_EQ(pane->FindPanel(40030), finance) << "made once";
    // A second window of a kind the pane keeps is destroyed; no second tab.
    const int tabs = strip->GetItemCount();
    EXPECT_EQ(strip->CreatePanel(pane, 40030, -1), nullptr);
    EXPECT_EQ(strip->GetItemCount(), tabs);
    EXPECT_EQ(pane->FindPanel(40030), finance);
    // The refused second window must not take the first with it, so the kept window is checked as
    // well as the pointer to it.
    EXPECT_TRUE(::IsWindow(finance->m_hWnd));
    // Other tabs hide the panels they drop.
    strip->ResetTabs(FALSE, 4, 0x4001);
    EXPECT_FALSE(finance->IsWindowVisible());
    EXPECT_EQ(strip->FindTabByKind(40030), -1);
    pane->DestroyWindow();
}

}  // namespace
}  // namespace gridtest
