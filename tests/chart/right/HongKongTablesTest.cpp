/*
 * Feeds hand-built Hong Kong answers to the tables of a chart's right panel and checks the cell
 * texts, colours, requests and mouse and key results that follow. Helpers turn a plain set of
 * field values into packet bytes, and the fixture registers a small market, owns the tables with
 * their data objects and hands the packets to them. The later tests go through the whole bottom
 * region or the bare data object instead, where one answer has to reach several tables. Static
 * records and broker names come from files, which a test writes before it builds the tables that
 * read them. The static table, broker table, display flags, tip host and quote delay are
 * process-wide, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/right/CCutRBottom.h"
#include "chart/right/CDrawRHKBidAsk.h"
#include "chart/right/CDrawRHKBrokers.h"
#include "chart/right/CDrawRHKOrderQuote.h"
#include "chart/right/CDrawRHKQuote.h"
#include "chart/right/CDrawRHKRelated.h"
#include "chart/right/CDrawRHKStatic.h"
#include "chart/right/CDrawRHKTextQuote.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RightPanelData.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/BrokerTable.h"
#include "comm/FixedText.h"
#include "comm/HkStaticTable.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "comm/ServerDataFiles.h"
#include "comm/ServerFlags.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "foundation/ValueText.h"
#include "platform/base/ByteWriter.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

// The base 0x2100 of the market registered in SetUp plus its sub-market number 1; the warrants'
// type below adds 3 in the same way. Stocks are looked up under these types, so they must change
// together with the registration.
constexpr WORD kHkStocks = 0x2101;
constexpr WORD kHkWarrants = 0x2103;

// A Hong Kong quote as the tables read it.
struct HkFields {
    // Prices are whole thousandths, matching the price unit 1000 of the registered market: 30100
    // is shown as 30.100.
    std::int32_t open = 0, high = 0, low = 0, last = 0, volume = 0;
    float turnover = 0;
    std::int32_t bid = 0, ask = 0, yield = 0;
    // Index 0 is the level nearest the market and index 4 the farthest; asks[4] is the volume
    // shown for 卖⑤. These are volumes only, as the body has no level prices beyond the first bid
    // and ask.
    std::int32_t bids[5] = {}, asks[5] = {};
    WORD bidOrders[5] = {}, askOrders[5] = {};
    std::int32_t iep = 0, iev = 0, lot = 0;
    // Counted from zero, so 164 stands for 165 elapsed minutes.
    WORD minutes = 0;
    // These travel in the head, not in the body. The price/earnings ratio is in hundredths: 1234
    // is shown as 12.34.
    std::int32_t current = 0, askStep = 0, bidStep = 0, trades = 0, priceEarnings = 0;
};

// The head values (the price steps where others have the outer and inner
// volume) and the body of a quote record.
std::string TradeAndBody(const HkFields& q) {
    // Value-initialised, as is the body below, so that fields no test sets reach the tables as
    // zero and not as stray bytes.
    QuoteHeadValues head{};
    head.minute = q.minutes;
    head.lastVolume = static_cast<std::uint32_t>(q.current);
    // The two steps use the slots of the outer and inner volume: outer carries the ask step, inner
    // the bid step. Swapping them would still compile.
    head.outerVolume = static_cast<std::uint32_t>(q.askStep);
    head.innerVolume = static_cast<std::uint32_t>(q.bidStep);
    head.trades = static_cast<std::uint32_t>(q.trades);
    // The status slot carries the price/earnings ratio of a Hong Kong stock.
    head.status = static_cast<std::uint32_t>(q.priceEarnings);
    HongKongQuoteBody body{};
    body.open = q.open;
    body.high = q.high;
    body.low = q.low;
    body.last = q.last;
    body.volume = static_cast<std::uint32_t>(q.volume);
    body.amount = q.turnover;
    body.bid = q.bid;
    body.ask = q.ask;
    body.yield = q.yield;
    std::ranges::copy(q.bids, body.bidVolumes);
    std::ranges::copy(q.asks, body.askVolumes);
    std::ranges::copy(q.askOrders, body.askOrders);
    std::ranges::copy(q.bidOrders, body.bidOrders);
    body.iep = q.iep;
    body.iev = q.iev;
    body.boardLot = q.lot;
    // The head must come before the body, since the result is laid into packets as one run of
    // bytes.
    PacketWriter out;
    out.Put(head);
    out.Put(body);
    return out.Take();
}

// The form used in pushes and quote answers, where each record names its own stock. Intraday and
// tick answers take TradeAndBody alone, because their header already names the stock.
std::string Record(const CStockInfo* stock, const HkFields& q) {
    PacketWriter out;
    out.Put(stock->code);
    out.Bytes(TradeAndBody(q));
    return out.Take();
}

// Records what the data tip is asked to show.
struct ShownTip {
    CString title;
    CString text;
    bool hide = false;
};
// A global because the callbacks below capture nothing and so have no other place to store what
// they receive. SetUp empties it, which lets a test count its tips from zero.
std::vector<ShownTip> g_tips;
// Static storage keeps the recorder alive as long as any test may have its address installed as
// the tip host.
const DataTipHost kTipRecorder{
    [](POINT, const CString& title, const CString& text, int, HWND, bool hide) {
        g_tips.push_back({title, text, hide});
    },
    nullptr};

// Sets up two Hong Kong stocks and one warrant, and builds tables that stay alive until the test
// object is destroyed.
class HongKongTablesTest : public RightTableTest {
protected:
    void SetUp() override {
        RightTableTest::SetUp();
        // The periods are minutes after midnight: 570 to 720 and 780 to 960 give 150 + 180 = 330
        // minutes, the total passed beside them. The 30000 of 00263 is its reference price, on
        // which the amplitude and the sign of several cells below depend.
        commtest::MarketBuilder(0x2100, 20240503)
            .SubMarket("主板", 1, {{"00263", "甲港股", 30000}, {"00005", "乙港股", 50000}})
            .Periods({{570, 720}, {780, 960}}, 330)
            .PriceUnit(1000)
            .Decimals(3)
            .SubMarket("窝轮", 3, {{"12345", "甲购一", 150}})
            .Periods({{570, 720}, {780, 960}}, 330)
            .PriceUnit(1000)
            .Decimals(3)
            .Register();
        // Entries left by an earlier test would otherwise answer the lookups of this one; TearDown
        // empties both tables again for the same reason.
        DestroyHkStaticTable();
        ClearBrokerTable(TRUE);
        // Saved because a test overwrites the flags with 0x84 to get a two-group layout.
        savedFlags_ = GetPublicData()->GetPageStyle().displayFlags;
        previousTip_ = GetDataTipHost();
        GetFoundationServices().dataTipHost = &kTipRecorder;
        g_tips.clear();
    }
    void TearDown() override {
        GetFoundationServices().dataTipHost = previousTip_;
        GetPublicData()->GetPageStyle().displayFlags = savedFlags_;
        // One test raises this global. Resetting it here means that a test which ends early cannot
        // leave the next ones without their quotes.
        HkQuoteDelay = 0;
        DestroyHkStaticTable();
        ClearBrokerTable(TRUE);
        RightTableTest::TearDown();
    }

    static const CStockInfo* HkStock(const char* code = "00263") { return Stock(kHkStocks, code); }

    // The table with its rows built (build) and the stock, in a place,
    // drawing from a panel data object of the stock that takes the
    // answers handed to the table.
    template <class Table, class Build>
    Table& Adopt(std::unique_ptr<Table> table, Build build, const CStockInfo* stock = HkStock()) {
        // Each table gets its own data object, so an answer delivered to one table does not show
        // in another unless a test shares the data explicitly. Holding it through a unique_ptr
        // keeps this reference valid when the vector grows.
        RightPanelData& data = *data_.emplace_back(std::make_unique<RightPanelData>());
        data.SetStock(stock);
        table->SetPanelData(&data);
        table->SetView(&view_);
        table->SetRect(CRect(0, 0, 240, 400), &view_);
        build(*table);
        table->SetStocks(stock, 1, &view_);
        // Placed a second time, now that the rows and the stock are known; the first call ran
        // before either was set.
        table->SetRect(CRect(0, 0, 240, 400), &view_);
        table->Show(TRUE, &view_);
        // The reference is taken before the move. Only the owning pointer moves into the vector,
        // the table stays where it is, so the caller may use the reference until the fixture goes.
        Table& shown = *table;
        tables_.push_back(std::move(table));
        return shown;
    }

    // Sends the quote as a push: the packet header names no stock, and the code inside the record
    // alone says whose quote it is. Passing a stock other than the table's own therefore tests the
    // filtering.
    void DeliverQuote(CDrawRTable& table, const HkFields& q, const CStockInfo* stock = HkStock()) {
        Deliver(table, Answer(kPacketCodeList, nullptr, 1, Record(stock, q)));
    }

    // A queue answer (0x0A05) of one stock: its items as {code, side, step}.
    struct Item {
        const char* code;
        // 1 for the bid side, 0 for the ask side.
        std::int16_t side;
        // The distance from the best price in steps; a change of this value from one item to the
        // next starts a new group in the list.
        std::int16_t step;
    };
    // A count of -1 declares the real number of items. Any count from zero up goes into the head
    // as it is, which allows a packet that claims 50 items and holds one.
    static std::string Queue(const CStockInfo* stock, const std::vector<Item>& items, int count = -1) {
        PacketWriter out;
        out.Put(BrokerQueueHead{stock->code, {}, count >= 0 ? count : static_cast<std::int32_t>(items.size())});
        for (const Item& item : items) {
            BrokerQueueEntry entry{{}, item.side, item.step};
            // The seat is a fixed-width field, so the copy is bounded by its size; an empty code
            // makes an item without a broker.
            CopyFixedText(entry.seat, sizeof entry.seat, item.code);
            out.Put(entry);
        }
        return Answer(kPacketBrokerQueue, stock, 1, out.Take());
    }

    // Writes two numbered brokers, each with a Chinese name, an English name and the first and
    // last code of its range. The first covers 0500 to 0501, so both codes lead to the same names;
    // the second has the single code 0101. NUM has to agree with the number of key sets.
    static void WriteBrokers() {
        commtest::WriteProgramFile(GetSettingsFilePath("broker.ini"),
                                   "[BROKER]\r\nNUM=2\r\n[DETAIL]\r\n"
                                   "NC0=高盛亚洲\r\nNE0=Goldman Sachs\r\nCS0=0500\r\nCE0=0501\r\n"
                                   "NC1=瑞银\r\nNE1=UBS\r\nCS1=0101\r\nCE1=0101\r\n");
    }

    // "hkstatic.dat" with one record for the stock.
    static void WriteStaticRecord(const CStockInfo* stock, const std::string& record) {
        plat::ByteWriter out;  // a file, not a packet
        out.I32(HkStaticTable::kMagic);
        out.I32(0);
        out.I32(100);
        out.I32(1);
        out.U16(stock->code.marketType);
        // The code goes through a string to gain a terminating zero; the temporary lives until the
        // call is over.
        out.FixedString(std::string(stock->code.CodeView()).c_str(), 6);
        // Where the record starts: 16 bytes for the four integers above and 16 for this entry (2 +
        // 6 + 4 + 4). Adding a field or a second entry changes this number.
        out.I32(32);
        out.I32(static_cast<std::int32_t>(record.size()));
        commtest::WriteProgramFile(GetSettingsFilePath("hkstatic.dat"), out.Take() + record);
    }

    // Drops the one-character prefix that chooses the cell's colour, so that a check can look at
    // the value alone. An empty cell has no prefix and is returned unchanged.
    static CString Digits(const CString& cell) { return cell.IsEmpty() ? cell : cell.Mid(1); }

    // A statistics answer (0x0609) of the stock: the minutes, volume,
    // turnover, reference, trades, ratios and figures, the volatility last.
    static std::string Statistics(const CStockInfo* stock) {
        // Ratios, figures and volatility are in thousandths: 15500 is shown as 15.500 and 23456 as
        // 23.456. The 100 minutes and the volume 20000 together give 200 shares a minute.
        HongKongStatisticsRecord record{100, 20000, 600000.0f, 30000, 40, {15500, 3250, 1000},
                                        {29000, 29500, 30500, 32000, 28000, 35000, 25000}, 23456};
        PacketWriter out(AnswerHeader(kPacketHongKongStatistics, stock, 0));
        // Written at the layout's fixed offset and not simply behind the header, so the record
        // lands where the reader looks for it.
        out.Put(statisticslayout::kRecordAt, record);
        return out.Take();
    }

    int savedFlags_ = 0;
    const DataTipHost* previousTip_ = nullptr;
    // Before the tables, which leave their data objects as they go.
    std::vector<std::unique_ptr<RightPanelData>> data_;
    // Members are destroyed in reverse order, so the tables go first and still find their data.
    // They also outlive TearDown, which runs before any member is destroyed.
    std::vector<std::unique_ptr<CDrawRTable>> tables_;
};

TEST_F(HongKongTablesTest, TheQuoteTableStepsItsLevelsByThePriceBandsAndShowsOrdersBesideThem) {
    auto& table = Adopt(std::make_unique<CDrawRHKQuote>(), [&](auto& t) { t.BuildRows(&view_); });
    ASSERT_EQ(table.GetRowCount(), 34);
    // Recorded before a quote with the lot 500 arrives; the entry must still be 2000 afterwards.
    SetHkStaticEntry(&HkStock()->code, 2000);

    HkFields q;
    q.bid = 29950;  // step 0.05 up to 30
    q.ask = 30100;  // step 0.1 above
    q.last = 30100;
    // The head's step fields stay zero in this quote. The level prices expected below use 0.1
    // above 30 and 0.05 up to 30: 30.100 + 4 × 0.1 = 30.500 and 29.950 − 4 × 0.05 = 29.750.
    q.bids[0] = 3000, q.asks[0] = 1000, q.asks[4] = 1234;
    q.askOrders[4] = 5;
    q.iep = 30050, q.iev = 777;
    q.lot = 500;
    DeliverQuote(table, q);

    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kFirstAskRow)), "30.500") << "卖⑤ four steps of 0.1 up";
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kFirstAskRow + 4)), "30.100");
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kFirstBidRow)), "29.950");
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kFirstBidRow + 4)), "29.750") << "买⑤ four steps of 0.05 down";
    // The five volume rows of the asks run from level five to level one, and the bids follow from
    // level one, hence the offset 5 for 买①. The order count is padded to three places, and a count
    // of zero is still written.
    EXPECT_EQ(Cell(table, CDrawRHKQuote::kFirstLevelRow), "+1234(  5)") << "卖⑤'s volume and orders";
    EXPECT_EQ(Cell(table, CDrawRHKQuote::kFirstLevelRow + 5), "+3000(  0)") << "买①";
    EXPECT_EQ(Cell(table, CDrawRHKQuote::kOrderRatioRow), "+14.64%");  // (3000 - 2234) / 5234
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kIepRow)), "30.050");
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kIevRow)), "777");
    EXPECT_EQ(FindHkStaticEntry(&HkStock()->code), 2000) << "the quote table records no board lot";
    // The level prices and volumes are drawn without their prefix.
    EXPECT_NE(FindText(Texts(table), "1234(  5)"), nullptr);

    // No bid: its five prices show the placeholder; equal sides: no 委比.
    q.bid = 0;
    // 2234 is the sum of the asks, 1000 + 1234, so the two sides differ by nothing and the ratio
    // gives way to the placeholder.
    q.bids[0] = 2234;
    DeliverQuote(table, q);
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(Cell(table, CDrawRHKQuote::kFirstBidRow + level), GetEmptyValueText()) << level;
    }
    EXPECT_EQ(Cell(table, CDrawRHKQuote::kOrderRatioRow), GetEmptyValueText());
}

TEST_F(HongKongTablesTest, VolumesCarryTheirUnitsAndOnlyHongKongBodiesOfTheStockAreTaken) {
    // The day's average volume in hundreds of shares, as the report rows
    // and the stock table read it.
    const_cast<CStockInfo*>(HkStock())->extraValue = 1000;
    auto& table = Adopt(std::make_unique<CDrawRHKQuote>(), [&](auto& t) { t.BuildRows(&view_); });
    HkFields half;
    half.minutes = 164;  // 165 of the day's 331 minutes
    half.volume = 60000;
    DeliverQuote(table, half);
    // 60000 shares in 165 of 331 minutes are a pace of about 120364 a day. The average of 1000
    // hundreds is 100000 shares, which gives 1.20.
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kVolumeRatioRow)), "1.20") << "the pace of 120000 shares a day";
    const struct {
        std::int32_t volume;
        const char* shown;
    } cases[] = {{123456789, "1.23亿"}, {12345, "1.23万"}, {9999, "9999"}};
    // 亿 is a hundred million and 万 ten thousand. 9999 lies just under the smaller unit and is
    // written out in full.
    for (const auto& c : cases) {
        HkFields q;
        q.volume = c.volume;
        DeliverQuote(table, q);
        EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kVolumeRow)), c.shown) << c.volume;
    }

    HkFields q;
    q.last = 31000;
    // Another stock's push, a share's quote answer and a cut body change nothing.
    DeliverQuote(table, q, HkStock("00005"));
    // The header names the Hong Kong stock, but the record inside has a share's code and four more
    // bytes, so the header alone must not decide whether the body is taken.
    std::string share = Answer(kPacketQuotes, HkStock(), 1,
                               Record(Stock(kShares, "600000"), q) + std::string(4, '\0'));
    Deliver(table, share);
    std::string cut = Answer(kPacketTrendMinutes, HkStock(), 0, TradeAndBody(q));
    // One byte short is enough for the body to be refused as a whole, instead of being read up to
    // the cut.
    cut.resize(cut.size() - 1);
    Deliver(table, cut);
    EXPECT_NE(Digits(Cell(table, CDrawRHKQuote::kLastRow)), "31.000");
    // The stock's own intraday answer is taken.
    Deliver(table, Answer(kPacketTrendMinutes, HkStock(), 0, TradeAndBody(q)));
    EXPECT_EQ(Digits(Cell(table, CDrawRHKQuote::kLastRow)), "31.000");
}

TEST_F(HongKongTablesTest, TheTextQuoteShowsStockOrWarrantRowsAndRecordsTheBoardLot) {
    // All zero except for the strike price, a double of 8 bytes. It is copied bytewise because an
    // offset in a byte buffer need not be aligned for a double.
    std::vector<std::uint8_t> record(144, 0);
    const double strike = 25.5;
    std::memcpy(record.data() + HkStaticTable::kStrikeOffset, &strike, sizeof strike);  // a static file's record, not a packet
    WriteStaticRecord(Stock(kHkWarrants, "12345"), std::string(record.begin(), record.end()));

    // The constructor argument chooses the row set, 1 for a stock and 0 for a warrant. The sets
    // differ in rows 13 and 14, which the label checks pin down.
    auto& stockTable = Adopt(std::make_unique<CDrawRHKTextQuote>(1), [&](auto& t) { t.BuildRows(&view_); });
    auto& warrantTable = Adopt(std::make_unique<CDrawRHKTextQuote>(0), [&](auto& t) { t.BuildRows(&view_); }, Stock(kHkWarrants, "12345"));
    EXPECT_STREQ(stockTable.GetRowDefs()[13].label, "市盈率");
    EXPECT_STREQ(stockTable.GetRowDefs()[14].label, "周息率%");
    EXPECT_STREQ(warrantTable.GetRowDefs()[13].label, " 溢价 %");
    EXPECT_STREQ(warrantTable.GetRowDefs()[14].label, "认股价");

    HkFields q;
    q.last = 160, q.yield = 12, q.lot = 5000, q.volume = 2500000, q.trades = 1500, q.iev = 999;
    q.turnover = 400000.0f;
    DeliverQuote(warrantTable, q, Stock(kHkWarrants, "12345"));
    // The quote has no strike price; this cell can only come from the file written at the start of
    // the test.
    EXPECT_EQ(Digits(Cell(warrantTable, 14)), "25.500") << "the strike price of the static record";
    EXPECT_EQ(Cell(warrantTable, CDrawRHKTextQuote::kBoardLotRow), " 5000");
    // Here volumes are shortened by thousands (K) and millions (M), not by 万 and 亿 as in the quote
    // table. Values under 1000, such as the 999 below, stay as they are.
    EXPECT_EQ(Digits(Cell(warrantTable, 7)), "2.50M");
    EXPECT_EQ(Digits(Cell(warrantTable, 9)), "1.50K");
    EXPECT_EQ(Digits(Cell(warrantTable, 12)), "999");
    // 400000 / 2500000 = 0.16, shown with the three decimals of the market.
    EXPECT_EQ(Digits(Cell(warrantTable, 15)), "0.160") << "turnover over volume";

    // A body without a lot records one, and a new table of the stock shows it.
    q.lot = 0;
    q.priceEarnings = 1234;
    DeliverQuote(stockTable, q);
    EXPECT_EQ(Digits(Cell(stockTable, 13)), "12.34");
    // A lot of zero is recorded as 1, not as zero.
    EXPECT_EQ(FindHkStaticEntry(&HkStock()->code), 1);
    SetHkStaticEntry(&HkStock()->code, 400);
    // Setting the same stock again makes the table take the lot from the static table, without a
    // new quote.
    stockTable.SetStocks(HkStock(), 1, &view_);
    EXPECT_EQ(Cell(stockTable, CDrawRHKTextQuote::kBoardLotRow), " 400");
}

TEST_F(HongKongTablesTest, TheOrderPageDrawsLevelsInThousandsAndMillionsAndSplitsItsBar) {
    auto& table = Adopt(std::make_unique<CDrawRHKOrderQuote>(), [&](auto& t) { t.BuildRows(&view_); });
    table.SetRect(CRect(0, 0, 240, 400), &view_);
    // With both totals at zero there is no quotient to form, so the bar is split in the middle.
    EXPECT_DOUBLE_EQ(table.BidShare(), 0.5) << "no volume on either side";

    // Draws the table afresh and returns the pixel at a share of the table's width, halfway down
    // the bar row. Because each call draws again, it shows the state after the latest quote.
    const auto barColourAt = [&](double share) {
        plat::RecordingDC dc(600, 600);
        table.Draw(&dc, CRect(0, 0, 600, 600));
        CRect bar;
        table.GetCellRect(0, CDrawRHKOrderQuote::kBarRow, &bar);
        const CRect whole = table.GetPosRect();
        return dc.GetPixel(whole.left + static_cast<int>(whole.Width() * share), bar.CenterPoint().y);
    };
    const COLORREF bidColour = *rtable::ColourOf(129);
    const COLORREF askColour = *rtable::ColourOf(130);
    // The samples lie on either side of the expected border and not on it, so rounding to whole
    // pixels cannot decide the result.
    EXPECT_EQ(barColourAt(0.45), bidColour);
    EXPECT_EQ(barColourAt(0.55), askColour);

    HkFields q;
    q.bid = 29950, q.ask = 30100;
    q.bids[0] = 1234, q.bidOrders[0] = 5;
    q.asks[0] = 1000000, q.askOrders[0] = 2500;
    q.bids[1] = 999, q.bidOrders[1] = 1;
    q.bids[2] = 3000000;
    // While this is set a delivered quote leaves the table as it was. The same quote is sent again
    // once it is cleared, which shows that the first one was dropped and not merely shown late.
    HkQuoteDelay = 1;
    DeliverQuote(table, q);
    EXPECT_TRUE(table.GetBidText().IsEmpty()) << "nothing new while quotes are delayed";
    HkQuoteDelay = 0;
    DeliverQuote(table, q);
    EXPECT_EQ(Digits(table.GetBidText()), "29.950 ");

    const std::vector<plat::DrawRecord> texts = Texts(table);
    // Volumes have a leading space and order counts a trailing one. The values come from the quote
    // above: 1234 gives 1.23K, 3000000 gives 3.00M, 2500 orders give 2.50K, and a level without
    // orders shows 0.
    for (const char* shown : {" 1.23K", "5 ", " 999", "1 ", " 3.00M", "0 ", " 1.00M", "2.50K ", " 股 数", "盘 数 ", "买",
                              "卖"}) {
        EXPECT_NE(FindText(texts, shown), nullptr) << shown;
    }
    EXPECT_NE(FindText(texts, "29.950 "), nullptr) << "the bid without its prefix";
    // The bids add up to 1234 + 999 + 3000000 = 3002233 against asks of 1000000, a share of
    // 0.7501, so the border falls between the samples at 0.70 and 0.80.
    EXPECT_EQ(barColourAt(0.70), bidColour) << "the bid side holds three quarters";
    EXPECT_EQ(barColourAt(0.80), askColour);

    table.SetStocks(HkStock("00005"), 1, &view_);
    EXPECT_TRUE(table.GetBidText().IsEmpty()) << "a new stock forgets the quote";
}

TEST_F(HongKongTablesTest, TheStatisticsPagesAskOnceAndShowStockOrWarrantRows) {
    auto& page = Adopt(std::make_unique<CDrawRHKStatic>(1), [&](auto& t) { t.BuildRows(&view_); });
    const std::string request = page.BuildRequests(9, nullptr);
    // The stock's code stands twice, in the head at byte 8 and as the only item at byte 20, where
    // its 8 bytes end the packet at 28.
    ASSERT_EQ(request.size(), 28u);
    const PacketReader asked(request.data(), 28);
    EXPECT_EQ(asked.Type(), kPacketHongKongStatistics);
    EXPECT_EQ(asked.RequestIndex(), 9);
    EXPECT_EQ(asked.Key(), page.GetRequestKey());
    EXPECT_EQ(asked.Count(), 1);
    EXPECT_EQ(asked.CodeAt(8), HkStock()->code);
    EXPECT_EQ(asked.CodeAt(20), HkStock()->code);

    const std::string statistics = Statistics(HkStock());
    Deliver(page, statistics);
    EXPECT_EQ(Digits(Cell(page, CDrawRHKStatic::kVolatility)), "23.456");
    EXPECT_EQ(Digits(Cell(page, CDrawRHKStatic::kYearHigh)), "35.000");
    EXPECT_EQ(Cell(page, CDrawRHKStatic::kYearLow)[0], '-') << "below the reference";
    HkFields q;
    q.high = 31000, q.low = 30000, q.volume = 8000, q.trades = 0, q.turnover = 240000.0f;
    DeliverQuote(page, q);
    // (31000 − 30000) / 30000 = 3.333 percent: the day's range over the reference price.
    EXPECT_EQ(Digits(Cell(page, CDrawRHKStatic::kAmplitude)), "3.333");
    EXPECT_EQ(Digits(Cell(page, CDrawRHKStatic::kSharesPerTrade)), "8000") << "no trades: the undivided value";

    // Here the kind of row set is an argument of BuildRows and not of the constructor: 1 for a
    // stock, 0 for a warrant. Only the three ratio rows from row 5 on are compared.
    auto& stockPage = Adopt(std::make_unique<CDrawRHKBidAsk>(), [&](auto& t) { t.BuildRows(&view_, 1); });
    auto& warrantPage = Adopt(std::make_unique<CDrawRHKBidAsk>(), [&](auto& t) { t.BuildRows(&view_, 0); });
    EXPECT_EQ(stockPage.GetGroupCount(), 1);
    const char* stockRatios[] = {"预期市盈率", "预期周息率", "股价拆让率"};
    const char* warrantRatios[] = {"引申波幅(%)", "控股比率", "有效控股比率"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_STREQ(stockPage.GetRowDefs()[5 + row].label, stockRatios[row]);
        EXPECT_STREQ(warrantPage.GetRowDefs()[5 + row].label, warrantRatios[row]);
    }
    Deliver(stockPage, statistics);
    EXPECT_EQ(Digits(Cell(stockPage, CDrawRHKBidAsk::kFirstRatio)), "15.500");
    EXPECT_EQ(Cell(stockPage, CDrawRHKBidAsk::kCurrency), " HKD()");
    // This table has a data object of its own that has received no quote; 0.050 is the step of
    // prices up to 30.
    EXPECT_EQ(Cell(stockPage, CDrawRHKBidAsk::kSpread), " 0.050/0.050");
    EXPECT_EQ(Digits(Cell(stockPage, CDrawRHKBidAsk::kMinuteVolume)), "200");

    // Must be set before the rows are built, as the next table is split into two groups while the
    // one built earlier has a single group. TearDown restores the old flags.
    GetPublicData()->GetPageStyle().displayFlags = 0x84;
    auto& tall = Adopt(std::make_unique<CDrawRHKBidAsk>(), [&](auto& t) { t.BuildRows(&view_, 1); });
    EXPECT_EQ(tall.GetGroupCount(), 2);
    EXPECT_EQ(tall.GetRowsPerGroup(), 11) << "11 rows beside 10";
    // Right steps to the same row of the next group; past the last it
    // wraps to the first group; up stops at the top.
    EXPECT_EQ(tall.OnCursorKey(39, 0, 0, &view_), 1);
    EXPECT_EQ(tall.GetSelection().y, 11);
    // Keys 39 and 40 are the right and down arrows. Right led from row 0 to row 11, down leads to
    // 12, and the second right finds no third group and wraps to 12 − 11 = 1.
    tall.OnCursorKey(40, 0, 0, &view_);
    tall.OnCursorKey(39, 0, 0, &view_);
    EXPECT_EQ(tall.GetSelection().y, 1);
    // 240 is two wheel notches of 120 upwards; from row 1 the selection ends at row 0 and does not
    // pass it. The point must lie inside the table, which is why x = 500 is refused further down.
    EXPECT_EQ(tall.OnMouseWheel(0, 240, 5, 5), 1);
    EXPECT_EQ(tall.GetSelection().y, 0);
    EXPECT_EQ(tall.OnMouseWheel(0, -120, 500, 5), 0) << "outside the table";
}

TEST_F(HongKongTablesTest, BrokerQueuesGroupBySideAndStepAndPageThroughTheirEntries) {
    auto& bids = Adopt(std::make_unique<CDrawRHKBrokers>(CDrawRHKBrokers::kBidSide), [&](auto& t) { t.BuildRows(&view_, CDrawRHKBrokers::kCodes); });
    bids.SetRect(CRect(0, 0, 240, bids.GetClientRect().Height()), &view_);
    const std::string request = bids.BuildRequests(4, nullptr);
    ASSERT_EQ(request.size(), 28u);
    EXPECT_EQ(PacketReader(request.data(), 28).Type(), kPacketBrokerQueue);
    EXPECT_EQ(PacketReader(request.data(), 28).CodeAt(20), HkStock()->code);

    std::vector<Item> items;
    // Five groups of six items, with steps 0 to 4.
    for (int k = 0; k < 30; ++k) items.push_back({"0500", 1, static_cast<std::int16_t>(k / 6)});
    items.push_back({"9999", 0, 0});  // the other side
    items.push_back({"", 1, 5});      // no broker, still a step
    Deliver(bids, Queue(HkStock(), items));
    const std::vector<CString>& list = bids.GetListTexts();
    // ASSERT and not EXPECT, because the indexing below would run past the end of a shorter list.
    ASSERT_GE(list.size(), 36u);
    // Step 0 gets no header, so its six items take places 0 to 5. Each later group is a header and
    // six items, which puts the headers at 6, 13, 20, 27 and 34. The prefix repeats every three
    // steps in the order ~, `, ^.
    EXPECT_EQ(list[0], "~ 0500") << "before the first step change: group 0";
    EXPECT_EQ(list[6], "`  -1s");
    EXPECT_EQ(list[13], "^  -2s");
    EXPECT_EQ(list[20], "~  -3s");
    EXPECT_EQ(list[27], "`  -4s");
    EXPECT_EQ(list[34], "^  -5s") << "an item without a broker adds only its header";
    EXPECT_EQ(bids.GetListRows(), 7);
    // Seven list rows in four columns make 28 places; the header at place 34 already needs a
    // second page.
    EXPECT_EQ(bids.GetPageSize(), 28);
    EXPECT_EQ(bids.GetPageCount(), 2);
    // Row 0 holds the page arrows, so the list begins in row 1, which is cell 4 of a four-column
    // table.
    EXPECT_EQ(Cell(bids, 4), "~ 0500") << "entries fill the columns downwards";
    EXPECT_EQ(Cell(bids, 1 * 4 + 1), "` 0500") << "the second column starts with entry 7";

    const auto arrowColour = [&](const char* arrow) {
        const std::vector<plat::DrawRecord> texts = Texts(bids);
        const plat::DrawRecord* record = FindText(texts, arrow);
        // An arrow that was not drawn gives 0xFFFFFFFF, which no RGB colour equals because their
        // top byte is zero.
        return record != nullptr ? record->color : COLORREF{0xFFFFFFFF};
    };
    // Colour 134 marks an arrow that leads nowhere and 133 one that can be used; after the page
    // turn the two change places.
    EXPECT_EQ(arrowColour("<<<"), *rtable::ColourOf(134));
    EXPECT_EQ(arrowColour(">>>"), *rtable::ColourOf(133));
    CRect first;
    CRect last;
    bids.GetCellRect(0, 0, &first);
    bids.GetCellRect(3, 0, &last);
    bids.OnLButtonDown(0, first.CenterPoint().x, first.CenterPoint().y);
    EXPECT_EQ(bids.GetCurrentPage(), 0) << "no page before the first";
    bids.OnLButtonDown(0, last.CenterPoint().x, last.CenterPoint().y);
    EXPECT_EQ(bids.GetCurrentPage(), 1);
    EXPECT_EQ(arrowColour("<<<"), *rtable::ColourOf(133));
    EXPECT_EQ(arrowColour(">>>"), *rtable::ColourOf(134));
    // Place 27 on the first page is the header of step 4, so the second page starts with the first
    // item of that group.
    EXPECT_EQ(Cell(bids, 4), "` 0500") << "entry 28 opens the second page";

    // A new answer keeps the page while it exists; none or too many items
    // empty the list.
    Deliver(bids, Queue(HkStock(), items));
    EXPECT_EQ(bids.GetCurrentPage(), 1);
    // 81 items are more than the queue accepts. The data object's queue is emptied as well, not
    // only the list drawn from it.
    for (int count : {0, 81}) {
        std::vector<Item> many(static_cast<std::size_t>(count), Item{"0500", 1, 0});
        Deliver(bids, Queue(HkStock(), many));
        EXPECT_EQ(bids.GetPageCount(), 0) << count;
        EXPECT_TRUE(bids.GetPanelData()->GetBrokerQueue().empty());
    }
    // A record whose count runs past the packet is not found: the queue
    // stays.
    const auto firstCode = [&] {
        const std::vector<RightPanelData::BrokerEntry>& queue = bids.GetPanelData()->GetBrokerQueue();
        // Anything but exactly one entry gives an empty string, so an unexpected queue length
        // fails the comparison too. The length is passed explicitly, as the code need not end in a
        // zero.
        return queue.size() == 1 ? std::string(queue[0].code.data(), queue[0].code.size()) : std::string();
    };
    Deliver(bids, Queue(HkStock(), {{"0500", 1, 0}}));
    ASSERT_EQ(firstCode(), "0500");
    Deliver(bids, Queue(HkStock(), {{"0600", 1, 0}}, 50));
    EXPECT_EQ(firstCode(), "0500");
}

TEST_F(HongKongTablesTest, BrokersShowTheirTipWhileTheButtonIsDownAndOpenOnlyByCode) {
    // The file has to exist before the first broker lookup; SetUp has emptied the table that the
    // names are read into.
    WriteBrokers();
    auto& codes = Adopt(std::make_unique<CDrawRHKBrokers>(CDrawRHKBrokers::kAskSide), [&](auto& t) { t.BuildRows(&view_, CDrawRHKBrokers::kCodes); });
    codes.SetRect(CRect(0, 0, 240, codes.GetClientRect().Height()), &view_);
    Deliver(codes, Queue(HkStock(), {{"0501", 0, 0}, {"7777", 0, 1}}));
    ASSERT_EQ(codes.GetListTexts()[0], "~ 0501");
    // Place 1 is the header of step 1, with a plus sign on the ask side where the bid side has a
    // minus. The item 7777 follows at place 2.
    EXPECT_EQ(codes.GetListTexts()[1], "`  +1s");

    CString shown;
    // Cells are numbered row by row: in four columns cell 4 is column 0 of row 1, the first list
    // entry, and cell 8 is the one below it, a group header. The point lies 4 pixels inside the
    // left edge.
    const auto pointOf = [&](CDrawRTable& table, int cell) {
        CRect r;
        table.GetCellRect(cell % table.GetColumnCount(), cell / table.GetColumnCount(), &r);
        return CPoint(r.left + 4, r.CenterPoint().y);
    };
    const CPoint broker = pointOf(codes, 4);
    EXPECT_EQ(codes.OnLButtonDown(0, broker.x, broker.y), 1);
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0].title, "经纪信息");
    // The tip lists every code of the broker's range, not just the 0501 that was pressed.
    EXPECT_EQ(g_tips[0].text, "经纪名：高盛亚洲\r\nName:Goldman Sachs\r\n代码：0500 0501 ");
    EXPECT_EQ(codes.OnLButtonUp(0, broker.x, broker.y), 1);
    ASSERT_EQ(g_tips.size(), 2u);
    EXPECT_TRUE(g_tips[1].hide);
    const CPoint header = pointOf(codes, 8);
    codes.OnLButtonDown(0, header.x, header.y);
    EXPECT_EQ(g_tips.size(), 2u) << "a group header shows no tip";
    EXPECT_EQ(CDrawRHKBrokers::BrokerTipText("~ 7777"), "经纪名：无\r\nName:无\r\n代码：");

    EXPECT_EQ(codes.OnLButtonDblClk(0, broker.x, broker.y), 1) << "a known code opens its broker";

    // A names table of the same data shows the names without an answer; a
    // name opens nothing.
    auto& names = Adopt(std::make_unique<CDrawRHKBrokers>(CDrawRHKBrokers::kAskSide), [&](auto& t) { t.BuildRows(&view_, CDrawRHKBrokers::kEnglishNames); });
    names.SetRect(CRect(0, 0, 240, names.GetClientRect().Height()), &view_);
    // Replaces the data object given by Adopt with that of the codes table. No answer arrives to
    // fill the list afterwards, so BuildList has to be called by hand.
    names.SetPanelData(codes.GetPanelData());
    names.BuildList();
    EXPECT_EQ(names.GetColumnCount(), 2);
    EXPECT_EQ(names.GetListTexts()[0], "~ Goldman Sachs");
    EXPECT_EQ(names.GetListTexts()[2], "` 7777") << "an unknown broker keeps its code";
    // With two columns the first list entry is cell 2, where the codes table has it at cell 4.
    const CPoint name = pointOf(names, 2);
    EXPECT_EQ(names.OnLButtonDblClk(0, name.x, name.y), 0);
    // A table showing another stock lists none of the data's queue.
    names.SetStocks(HkStock("00005"), 1, &view_);
    names.BuildList();
    EXPECT_TRUE(names.GetListTexts().empty());
}

TEST_F(HongKongTablesTest, TheRelatedTableListsItsSectionsFromTheStaticRecordAndOpensACode) {
    plat::ByteWriter out;  // a static file's record, not a packet
    // The record has 80 + 40 + 24 = 144 bytes before its counts. Three counts of 2 bytes and 2
    // bytes of padding follow, so the codes start at byte 152.
    out.Zeros(80);
    out.FixedString("某某集团的认购证与认沽证", 40);
    out.Zeros(24);
    out.I16(1);  // related stocks
    out.I16(0);  // calls
    out.I16(2);  // puts
    out.Zeros(2);
    // The codes stand in the order of the counts: one stock, no calls, then two puts. The reader
    // can only tell the sections apart by the counts, so both must change together.
    for (const StockCode& code : {HkStock("00005")->code, Stock(kHkWarrants, "12345")->code,
                                  commtest::MakeCode(kHkWarrants, "99999")}) {
        out.Bytes(&code, sizeof code);
    }
    WriteStaticRecord(HkStock(), out.Take());

    auto& related = Adopt(std::make_unique<CDrawRHKRelated>(), [&](auto& t) { t.BuildRows(&view_, 3); });
    related.SetRect(CRect(0, 0, 240, related.GetClientRect().Height()), &view_);
    const std::vector<CString>& list = related.GetListTexts();
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0], "~ 股票");
    EXPECT_EQ(list[1], "~ 00005");
    EXPECT_EQ(list[2], "^ 认沽证") << "an empty section has no header";
    EXPECT_EQ(list[3], "^ 12345");
    EXPECT_EQ(related.GetPageCount(), 1) << "(3 + 3) entries fit the 12 places";
    EXPECT_EQ(related.GetNote(), "某某集团的认购证与认沽证");

    CRect cell;
    related.GetCellRect(0, 2, &cell);
    EXPECT_EQ(related.OnLButtonDown(0, cell.left + 4, cell.CenterPoint().y), 1);
    // Without a static record the list is empty.
    related.SetStocks(HkStock("00005"), 1, &view_);
    EXPECT_EQ(related.GetPageCount(), 0);
}

TEST_F(HongKongTablesTest, TheRegionShowsTheHongKongTablesByModeAndSwitchesBrokerLanguages) {
    CCutRBottom bottom(CRect(), HkStock(), &view_);
    // Tall enough for the top table and a mode table below it, whose positions are compared in the
    // loop.
    bottom.SetRect(CRect(0, 0, 240, 700), &view_);
    bottom.SetBottomMode(CCutRBottom::kModeTicks);
    ASSERT_NE(bottom.GetTopTable(), nullptr);
    EXPECT_TRUE(bottom.GetTopTable()->IsKindOf(RUNTIME_CLASS(CDrawRHKQuote)));
    EXPECT_EQ(bottom.HkTextQuote(1), nullptr) << "the text quote lives only in its mode";

    const struct {
        int mode;
        CRuntimeClass* kind;
        WORD request;  // 0: none
    } modes[] = {
        {40012, RUNTIME_CLASS(CDrawRHKTextQuote), kPacketQuotes},
        {40013, RUNTIME_CLASS(CDrawRHKOrderQuote), 0},
        {40014, RUNTIME_CLASS(CDrawRHKBrokers), kPacketBrokerQueue},
        {40017, RUNTIME_CLASS(CDrawRHKBrokers), kPacketBrokerQueue},
        {40018, RUNTIME_CLASS(CDrawRHKRelated), 0},
        {40019, RUNTIME_CLASS(CDrawRHKStatic), kPacketHongKongStatistics},
        {40023, RUNTIME_CLASS(CDrawRHKBidAsk), kPacketHongKongStatistics},
    };
    // Each mode must show its own kind of table under the quote table, which stays visible, and
    // ask only for what it needs. Modes with request 0 must build no packet at all.
    for (const auto& m : modes) {
        bottom.SetBottomMode(m.mode);
        CDrawRTable* table = bottom.HkModeTable(m.mode);
        ASSERT_NE(table, nullptr) << m.mode;
        EXPECT_TRUE(table->IsKindOf(m.kind)) << m.mode;
        EXPECT_TRUE(table->IsVisible()) << m.mode;
        EXPECT_TRUE(bottom.GetTopTable()->IsVisible()) << m.mode;
        EXPECT_GE(table->GetPosRect().top, bottom.GetTopTable()->GetPosRect().bottom) << m.mode;
        std::vector<std::string> packets;
        bottom.BuildRequestList(1, 0, &packets, nullptr);
        const WORD asked = packets.empty() ? 0 : PacketReader(packets[0].data(), 20).Type();
        EXPECT_EQ(asked, m.request) << m.mode;
    }

    // 29990 in a codes mode changes nothing; 29989 switches to English
    // names with the queue taken over; 29990 back to codes.
    bottom.SetBottomMode(CCutRBottom::kModeHkBidCodes);
    bottom.OnCommand(CCutRBottom::kBrokerCodes);
    EXPECT_EQ(bottom.GetBottomMode(), CCutRBottom::kModeHkBidCodes);
    // The queue arrives while the codes are shown. The names table must list it after the switch
    // without another answer.
    const std::string queuePacket = Queue(HkStock(), {{"0101", 1, 0}});
    const CommEvent queue = charttest::CompleteAnswer(queuePacket);
    bottom.ReceiveAnswer(&queue, &view_);
    bottom.OnCommand(CCutRBottom::kBrokerEnglish);
    EXPECT_EQ(bottom.GetBottomMode(), CCutRBottom::kModeHkBidNames);
    CDrawRHKBrokers* names = bottom.HkBrokers(CCutRBottom::kModeHkBidNames);
    EXPECT_EQ(names->GetNameMode(), CDrawRHKBrokers::kEnglishNames);
    // This test writes no broker file, so it checks that there is an entry and not which name it
    // shows.
    EXPECT_FALSE(names->GetListTexts().empty());
    bottom.OnCommand(CCutRBottom::kBrokerCodes);
    EXPECT_EQ(bottom.GetBottomMode(), CCutRBottom::kModeHkBidCodes);
    EXPECT_EQ(bottom.GetContextMenuId(5, bottom.HkBrokers(40014)->GetPosRect().top + 2), CCutRBottom::kBrokerMenu);

    // A new stock reaches every Hong Kong table made.
    CStockInfo* other = const_cast<CStockInfo*>(HkStock("00005"));
    bottom.SetStock(other);
    // The statistics page is hidden by now but was used in the loop above; it must not keep the
    // old stock for its next showing.
    EXPECT_EQ(bottom.HkStatic(1)->GetStockInfo()->code, other->code);
    EXPECT_EQ(bottom.HkBrokers(40017)->GetStockInfo()->code, other->code);
}

// The panel's data reads a Hong Kong answer once, and the region's Hong
// Kong tables of the stock draw it: the top table, the text quote and
// the statistics page.
TEST_F(HongKongTablesTest, TheRegionsHongKongTablesDrawTheQuoteAndStatisticsOfItsData) {
    CCutRBottom bottom(CRect(), HkStock(), &view_);
    bottom.SetRect(CRect(0, 0, 240, 700), &view_);
    // Each mode is entered once so that its table exists. The text quote is hidden again when the
    // quote arrives and must take it all the same.
    bottom.SetBottomMode(CCutRBottom::kModeHkTextQuote);
    CDrawRTable* text = bottom.HkModeTable(CCutRBottom::kModeHkTextQuote);
    bottom.SetBottomMode(CCutRBottom::kModeHkStatic);
    CDrawRTable* page = bottom.HkModeTable(CCutRBottom::kModeHkStatic);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(page, nullptr);

    HkFields q;
    q.last = 31000, q.high = 31000, q.low = 30000;
    const std::string pushPacket = Answer(kPacketCodeList, nullptr, 1, Record(HkStock(), q));
    const CommEvent push = charttest::CompleteAnswer(pushPacket);
    bottom.ReceiveAnswer(&push, &view_);
    EXPECT_EQ(bottom.GetPanelData().GetHkQuote().last, 31000);
    EXPECT_EQ(Digits(Cell(*bottom.GetTopTable(), CDrawRHKQuote::kLastRow)), "31.000");
    EXPECT_EQ(Digits(Cell(*text, 4)), "31.000") << "按盘价";
    // No statistics have arrived yet, so the reference price here is the 30000 of the registered
    // stock.
    EXPECT_EQ(Digits(Cell(*page, CDrawRHKStatic::kAmplitude)), "3.333");

    const std::string statisticsPacket = Statistics(HkStock());
    const CommEvent statistics = charttest::CompleteAnswer(statisticsPacket);
    bottom.ReceiveAnswer(&statistics, &view_);
    EXPECT_EQ(Digits(Cell(*page, CDrawRHKStatic::kVolatility)), "23.456");
}

// A panel that showed a share takes a Hong Kong stock typed after it.
TEST_F(HongKongTablesTest, APanelThatShowedAShareDrawsTheHongKongStockTypedAfter) {
    CCutRBottom bottom(CRect(), Stock(kShares, "600000"), &view_);
    bottom.SetRect(CRect(0, 0, 240, 700), &view_);
    bottom.SetBottomMode(CCutRBottom::kModeTicks);
    bottom.SetStock(const_cast<CStockInfo*>(HkStock()));
    // The quote table of the share has to be exchanged for the Hong Kong one when the stock
    // changes; the cell read at the end is a row of that class.
    ASSERT_TRUE(bottom.GetTopTable()->IsKindOf(RUNTIME_CLASS(CDrawRHKQuote)));
    HkFields q;
    q.last = 31000;
    const std::string answer = Answer(kPacketQuotes, HkStock(), 1, Record(HkStock(), q));
    const CommEvent event = charttest::CompleteAnswer(answer);
    bottom.ReceiveAnswer(&event, &view_);
    EXPECT_EQ(Digits(Cell(*bottom.GetTopTable(), CDrawRHKQuote::kLastRow)), "31.000");
}

// A Hong Kong stock's data takes each of these answers for today; in a
// history window only the stock's intraday and tick answers.
TEST_F(HongKongTablesTest, TheDataOfAHistoryWindowTakesTheStocksIntradayAnswersButNoPushesOrStatistics) {
    HkFields q;
    q.last = 31000;
    std::string ticks = Answer(kPacketQuoteTicks, HkStock(), 0, "");
    // In a tick answer the values start at byte 16, so the packet is brought to that length before
    // they are appended.
    ticks.resize(16);
    ticks += TradeAndBody(q);
    const struct {
        const char* name;
        std::string packet;
        // Chooses the evidence that the answer was taken: the statistics' minutes, or otherwise
        // the quote's last price.
        bool statistics;
        bool inHistory;
    } cases[] = {
        {"push", Answer(kPacketCodeList, nullptr, 1, Record(HkStock(), q)), false, false},
        {"quotes", Answer(kPacketQuotes, HkStock(), 1, Record(HkStock(), q)), false, false},
        {"intraday", Answer(kPacketTrendMinutes, HkStock(), 0, TradeAndBody(q)), false, true},
        {"ticks", ticks, false, true},
        {"statistics", Statistics(HkStock()), true, false},
    };
    for (const auto& c : cases) {
        for (const bool history : {false, true}) {
            // A new object for each run, so that a value taken in one case cannot make the next
            // one pass.
            RightPanelData data;
            data.SetStock(HkStock());
            data.SetHistory(history);
            const CommEvent event = charttest::CompleteAnswer(c.packet);
            // An answer that yields nothing here leaves the data untouched and counts as not
            // taken.
            if (const auto received = ReceivedAnswer(&event, false)) data.OnAnswer(*received, &view_);
            const bool taken = c.statistics ? data.GetHkStatistics().minutes == 100 : data.GetHkQuote().last == 31000;
            // Today each of the five answers is expected to be taken; in a history window only
            // those marked inHistory.
            EXPECT_EQ(taken, !history || c.inHistory) << c.name << (history ? " in history" : " today");
        }
    }
}

TEST_F(HongKongTablesTest, TheFirstBrokerGroupStaysReadableOnTheDefaultBlackBackground) {
    // The premise of the test: the first group's own colour equals the background, so text drawn
    // in it could not be seen. The prefix ~ therefore has to give the fixed text colour, while the
    // second group keeps its own.
    ASSERT_EQ(*rtable::ColourOf(rtable::kBrokerItemOne), *rtable::ColourOf(rtable::kBackgroundItem));
    EXPECT_EQ(rtable::PrefixColour('~'), *rtable::ColourOf(rtable::kFixedTextItem));
    EXPECT_EQ(rtable::PrefixColour('`'), *rtable::ColourOf(rtable::kBrokerItemTwo));
}

}  // namespace
}  // namespace righttest
