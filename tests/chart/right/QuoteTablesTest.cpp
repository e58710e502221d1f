/*
 * Checks how quotes become cell texts in the stock, fund, bond and index tables and in the name
 * line. Quotes reach a table through a RightPanelData, either set directly as a model or read from
 * a packet that the helpers build in its wire layout; the data then tells its client tables, which
 * rewrite and repaint their cells. The stock tables of a test share data_, the index tables
 * indexData_, and the data's stock and history state decide which answers count. A helper that
 * makes a stock table also sets the stock of data_, so the table made last decides it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/RTableColours.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "foundation/AppPath.h"
#include "foundation/ValueText.h"
#include "platform/sys/ProfileApi.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

using Field = CDrawRStockInfo::Field;

// Builds tables that are already joined to their data, and packets for that data to read. The
// tables are locals of the test bodies and so are gone before data_ and indexData_.
class QuoteTablesTest : public RightTableTest {
protected:
    // A table of the stock drawing from the panel's data, whose stock it
    // becomes.
    std::unique_ptr<CDrawRStockInfo> StockTable(int layout = CDrawRStockInfo::kLayoutStock,
                                                const CStockInfo* stock = Stock(kShares, "600000")) {
        // The rows are built before the stock is set, and the data has its stock before the table
        // becomes its client. Setting the data's stock also drops the quote it held, even for the
        // same stock.
        auto table = std::make_unique<CDrawRStockInfo>(CRect(0, 0, 240, 500), layout);
        table->SetView(&view_);
        table->BuildRows(&view_);
        table->SetStocks(stock, 1, &view_);
        data_.SetStock(stock);
        table->SetPanelData(&data_);
        return table;
    }

    using RightTableTest::Deliver;
    // An answer to the panel's data.
    void Deliver(const std::string& packet) {
        // Takes the packet straight to data_, past the view and the tables. The using declaration
        // above is needed because this overload would otherwise hide the inherited Deliver that
        // takes a target. An event that yields no answer is dropped.
        const CommEvent event = charttest::CompleteAnswer(packet);
        if (const auto received = ReceivedAnswer(&event, false)) data_.OnAnswer(*received, &view_);
    }

    // Skips the packet layer, for tests that are about the texts and not about reading answers.
    void Show(const StockQuoteModel& quote) { data_.SetStockQuote(quote, 0, &view_); }

    // An index table of 上证指数 drawing from the index's data.
    std::unique_ptr<CDrawRIndexInfo> IndexTable() {
        // Set up in the same order as a stock table, but joined to indexData_, so a test can hold
        // both kinds of table without one changing the other's stock.
        auto table = std::make_unique<CDrawRIndexInfo>(CRect(0, 0, 240, 300));
        table->SetView(&view_);
        table->BuildRows(&view_);
        table->SetStocks(Stock(kIndexes, "1A0001"), 1, &view_);
        indexData_.SetStock(Stock(kIndexes, "1A0001"));
        table->SetPanelData(&indexData_);
        return table;
    }

    static CString FieldCell(const CDrawRStockInfo& table, Field field) {
        // Rows are found by their field because their positions depend on the layout. The text
        // returned starts with a sign character, '+', '-' or a blank, which some checks cut off
        // with Mid(1).
        const int row = table.FindRow(field);
        EXPECT_GE(row, 0);
        return Cell(table, row);
    }

    // A quote with a five-level book of the given total volumes.
    static StockQuoteModel Book(std::uint32_t bids, std::uint32_t asks) {
        StockQuoteModel quote;
        // Prices step by 10 away from 10000: bids run 9990, 9980 down to 9950, asks 10010 up to
        // 10050. Each level gets a fifth of its side's total, so 30000 gives 6000. The last price
        // stays 0, which means no trade yet.
        for (int level = 0; level < StockQuoteModel::kLevels; ++level) {
            quote.bidPrice[level] = 10000 - 10 * (level + 1);
            quote.askPrice[level] = 10000 + 10 * (level + 1);
            quote.bidVolume[level] = bids / StockQuoteModel::kLevels;
            quote.askVolume[level] = asks / StockQuoteModel::kLevels;
        }
        return quote;
    }

    // The body of a share's quote record of the quote.
    static StockQuoteBody Body(const StockQuoteModel& quote) {
        // Starts from zeros, so fields that the model does not supply are sent as 0.
        StockQuoteBody body{};
        body.open = quote.open;
        body.high = quote.high;
        body.low = quote.low;
        body.last = quote.last;
        body.volume = quote.totalVolume;
        body.amount = quote.amount;
        // The model keeps prices and volumes in separate arrays, while the body pairs them level
        // by level.
        for (int level = 0; level < StockQuoteModel::kLevels; ++level) {
            body.bids[level] = {quote.bidPrice[level], quote.bidVolume[level]};
            body.asks[level] = {quote.askPrice[level], quote.askVolume[level]};
        }
        body.lot = quote.lotArgument;
        body.netValue = quote.netValue;
        return body;
    }

    // A quote record (code, head values, body) of the quote.
    static std::string Record(const CStockInfo* stock, const StockQuoteModel& quote) {
        // The minute, the last, outer and inner volumes, the trade count and the status travel in
        // the head, not in the body. An answer that carries a body alone therefore has none of
        // them.
        QuoteRecordHead head{};
        head.code = stock->code;
        head.values.minute = quote.minuteIndex;
        head.values.lastVolume = quote.currentVolume;
        head.values.outerVolume = quote.outsideVolume;
        head.values.innerVolume = quote.insideVolume;
        head.values.trades = quote.trades;
        head.values.status = quote.statusCode;
        PacketWriter out;
        // The head must be written before the body, since the writer appends in the order of the
        // calls.
        out.Put(head);
        out.Put(Body(quote));
        return out.Take();
    }

    // A past day's trend answer (0x0304): its date where other answers
    // keep their count, the day's previous close, the quote body and the
    // minute.
    static std::string Day(const CStockInfo* stock, std::int32_t date, std::int32_t close,
                           const StockQuoteModel& quote) {
        TrendDayRecord day;
        day.date = date;
        day.previousClose = close;
        // Here the model's minuteIndex is sent as a count of minutes, so a caller has to pass one
        // more than the index it means.
        day.minuteCount = static_cast<std::int16_t>(quote.minuteIndex);
        PacketWriter out(AnswerHeader(kPacketTrendDay, stock, 0));
        // The day record and the quote body go to fixed offsets in the answer, which the layout
        // constants give.
        out.Put(trendlayout::kDayRecordAt, day);
        out.Put(trendlayout::kDaySnapshotAt, Body(quote));
        return out.Take();
    }

    // The state that the helpers and tables share within one test. Being members, the two data
    // objects outlive the tables made in the test bodies.
    RightPanelData data_;
    RightPanelData indexData_;
};

TEST_F(QuoteTablesTest, TheBookGivesOrderRatioAndDifference) {
    auto table = StockTable();
    // The ratio is the difference over the sum, (30000 - 10000) / (30000 + 10000) = 50 %. The
    // difference is shown in hundreds of shares, 20000 / 100 = 200.
    StockQuoteModel quote = Book(30000, 10000);
    quote.last = 10010;
    Show(quote);
    EXPECT_EQ(FieldCell(*table, Field::kOrderRatio), "+50.00%");
    EXPECT_EQ(FieldCell(*table, Field::kOrderDifference), "+200");
    // The sign tells on which side of the reference price 10.00 a price lies, not the sign of the
    // number: 10.01 gets a plus and 9.99 a minus.
    EXPECT_EQ(FieldCell(*table, Field::kAsk1), "+10.01");
    EXPECT_EQ(FieldCell(*table, Field::kBid1), "-9.99");
    const auto texts = Texts(*table);
    // The cell text keeps its plus, but a rising value is drawn without it and shows its direction
    // by colour, so the search leaves the plus out.
    const plat::DrawRecord* ratio = FindText(texts, "50.00%");
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->color, *rtable::ColourOf(rtable::kRiseItem));
}

// Below the reference the stock's and the index's values are drawn with
// their minus, beside the fall colour.
TEST_F(QuoteTablesTest, ValuesBelowTheirReferenceAreDrawnWithTheirMinus) {
    auto stock = StockTable();
    StockQuoteModel quote = Book(10000, 30000);
    // Against the reference 10000 this is -10 / 10000 = -0.10 %, and the book gives -20000 / 40000
    // = -50 % and -200 lots.
    quote.last = 9990;
    Show(quote);
    const auto stockTexts = Texts(*stock);
    for (const char* text : {"-50.00%", "-200", "-0.10%"}) EXPECT_NE(FindText(stockTexts, text), nullptr) << text;

    auto index = IndexTable();
    IndexQuoteModel indexQuote;
    // Against 3000000 this is a fall of exactly 1 %. The index's volume difference, 1000 - 3000,
    // is shown as -2000 without the division by 100 that a stock's book gets.
    indexQuote.last = 2970000;
    indexQuote.buyVolume = 1000;
    indexQuote.sellVolume = 3000;
    indexData_.SetIndexQuote(indexQuote, 0, &view_);
    const auto indexTexts = Texts(*index);
    for (const char* text : {"-50.00%", "-2000", "-1.00%"}) EXPECT_NE(FindText(indexTexts, text), nullptr) << text;
}

// A growing index amount keeps at most four digits: a fifth did not fit
// the panel's cell, whose left-clipped text read as a falling amount.
TEST_F(QuoteTablesTest, IndexAmountKeepsFourDigitsAndIsRepaintedWhole) {
    auto index = IndexTable();
    IndexQuoteModel quote;
    quote.last = 2970000;
    // The amounts are in hundreds, so 94153368 stands for 94.15亿. The number of decimals must suit
    // the rounded value: 99.996 becomes 100.0 and not 100.00, and 999.96 becomes 1000 without
    // decimals.
    const struct {
        float hundreds;
        const char* text;
    } cases[] = {{94153368.0F, "94.15亿"}, {99996000.0F, "100.0亿"}, {380900736.0F, "380.9亿"},
                 {999960000.0F, "1000亿"}, {1234560000.0F, "1235亿"}};
    for (const auto& c : cases) {
        quote.amount = c.hundreds;
        indexData_.SetIndexQuote(quote, 0, &view_);
        EXPECT_NE(FindText(Texts(*index), c.text), nullptr) << c.text;
    }
    // A text wider than its cell is repainted whole when it changes.
    const CString wide = " 8888.888亿";
    // Row 4 is the amount. The text is put in directly because the formatting just checked no
    // longer produces one this wide.
    index->SetCellText(0, 4, wide);
    const auto texts = Texts(*index);
    // The leading blank is part of the cell text but not of what is drawn, so it is cut off for
    // the search.
    const plat::DrawRecord* drawn = FindText(texts, wide.Mid(1).GetString());
    ASSERT_NE(drawn, nullptr);
    // Forgets the repaints made so far, so that the updates read below belong to the next quote.
    view_.repaints.clear();
    quote.amount = 123456.0F;
    indexData_.SetIndexQuote(quote, 0, &view_);
    // The old text reached beyond its cell. One update has to span it from left to right, or the
    // ends of the old text would stay on the screen.
    const std::vector<CRect> updates = view_.UpdatesOf(index.get());
    EXPECT_TRUE(std::any_of(updates.begin(), updates.end(), [&](const CRect& update) {
        return update.left <= drawn->rect.left && update.right >= drawn->rect.right;
    }));
}

TEST_F(QuoteTablesTest, BeforeTheFirstTradeChangesShowThePlaceholderWhileTheBookShows) {
    auto table = StockTable();
    // The last price is 0 while both sides of the book hold 1000. A change worked out from that 0
    // would read as a fall of 100 %.
    Show(Book(1000, 1000));
    EXPECT_EQ(FieldCell(*table, Field::kChange), GetEmptyValueText());
    EXPECT_EQ(FieldCell(*table, Field::kChangePercent), GetEmptyValueText());
    EXPECT_EQ(FieldCell(*table, Field::kOrderRatio), GetEmptyValueText()) << "equal sides";
    // The fifth bid is 10000 - 50 = 9950, so the book is shown although there is no trade to
    // compare with.
    EXPECT_EQ(FieldCell(*table, Field::kBid5), "-9.95");
    EXPECT_EQ(FieldCell(*table, Field::kAverage), GetEmptyValueText());
}

TEST_F(QuoteTablesTest, LargeVolumesCarryTheirUnitsAndWarrantsCountBookLotsOfAHundred) {
    // Warrants trade in lots of 1 share, so 1.5 x 10^8 lots fit the volume field.
    auto table = StockTable(CDrawRStockInfo::kLayoutStock, Stock(0x110A, "580000"));
    // The volume cases depend on this lot size: at 100 shares a lot, 150000000 lots would be
    // 15000000000 shares, more than the 32-bit volume field can hold.
    ASSERT_EQ(GetLotSize(&table->GetStockInfo()->code, 0), 1);
    StockQuoteModel quote = Book(30000, 10000);
    // The warrant's reference price is 1000, so 1010 gives a change of 0.01 and 10 / 1000 = 1 %.
    quote.last = 1010;
    const struct {
        std::uint32_t lots;
        const char* text;
    } cases[] = {{150000000, " 1.50亿"}, {56789, " 5.68万"}, {9999, " 9999"}};
    // From ten thousand on the text gets a unit and two decimals, 56789 becoming 5.68万, while 9999
    // is still written out in full.
    for (const auto& c : cases) {
        quote.totalVolume = c.lots;
        Show(quote);
        EXPECT_EQ(FieldCell(*table, Field::kTotalVolume), CString(c.text)) << c.lots;
    }
    // The book is divided by 100 even though the lot is one share: 20000 / 100 = 200 here, and
    // 6000 / 100 = 60 for the first bid below.
    EXPECT_EQ(FieldCell(*table, Field::kOrderDifference), "+200");
    EXPECT_EQ(FieldCell(*table, Field::kBidVolume1), " 60");
    EXPECT_EQ(FieldCell(*table, Field::kTurnover), GetEmptyValueText()) << "no finance record";
    EXPECT_EQ(FieldCell(*table, Field::kChange), "+0.01");
    EXPECT_EQ(FieldCell(*table, Field::kChangePercent), "+1.00%");
}

TEST_F(QuoteTablesTest, LayoutsHaveTheirRowsAndTheFundWritesEachValueByItsRow) {
    // Every call makes a new table and sets data_ anew; the first two are temporaries that are
    // gone before the fund table gets its quote.
    EXPECT_EQ(StockTable(CDrawRStockInfo::kLayoutStock)->GetRowCount(), 36);
    EXPECT_EQ(StockTable(CDrawRStockInfo::kLayoutBond)->GetRowCount(), 34);
    auto fund = StockTable(CDrawRStockInfo::kLayoutFund);
    ASSERT_EQ(fund->GetRowCount(), 36);
    StockQuoteModel quote;
    quote.last = 1000;
    // A fund's net value comes in ten-thousandths, so 12345 is 1.2345 and shown as 1.23. The
    // accumulated one arrives in the trades field on the same scale: 23456 gives 2.35.
    quote.netValue = 12345;
    quote.trades = 23456;
    quote.insideVolume = 700;
    quote.amount = 2.5e8F;
    Show(quote);
    EXPECT_STREQ(fund->GetRowDefs()[fund->FindRow(Field::kAccumulatedNetValue)].label, "累计净值");
    EXPECT_EQ(FieldCell(*fund, Field::kAccumulatedNetValue), " 2.35");
    EXPECT_EQ(FieldCell(*fund, Field::kNetValue), " 1.23");
    EXPECT_STREQ(fund->GetRowDefs()[fund->FindRow(Field::kInsideVolume)].label, " 内盘");
    // A stock table's amount is not in hundreds as an index's is: 2.5e8 is already 2.50亿.
    EXPECT_EQ(FieldCell(*fund, Field::kAmount), " 2.50亿");
}

TEST_F(QuoteTablesTest, CompactStylesKeepOnlyTheMainSeparators) {
    // The page style is shared by the whole program, so the old flags are kept and put back for
    // the tests that follow.
    const int saved = GetPublicData()->GetPageStyle().displayFlags;
    GetPublicData()->GetPageStyle().displayFlags = saved | 4;
    // The flag is needed just while the rows are built. The finished table keeps its compact rows
    // after the flags are restored in the next line.
    auto table = StockTable();
    GetPublicData()->GetPageStyle().displayFlags = saved;
    std::vector<CString> lined;
    // Collects the labels of the rows that have a separator line, in row order, so the comparison
    // also fixes their order. The last of the four has no label.
    for (const RTableLineDef& row : table->GetRowDefs()) {
        if (row.penStyle != RTableLineDef::kNoLine) lined.emplace_back(row.label);
    }
    EXPECT_EQ(lined, (std::vector<CString>{"委比", "买⑤", " 委差", ""}));
}

TEST_F(QuoteTablesTest, QuoteAnswersAndPushesOfTheStockReachTheTable) {
    auto table = StockTable();
    const CStockInfo* stock = table->GetStockInfo();
    StockQuoteModel quote = Book(30000, 10000);
    quote.last = 10200;
    // Goes the whole way from bytes to cell: the record is packed, read by the data and written to
    // the table, 10200 becoming 10.20 with a plus above 10.00.
    Deliver(Answer(kPacketQuotes, stock, 1, Record(stock, quote)));
    EXPECT_EQ(table->GetQuote().last, 10200);
    EXPECT_EQ(FieldCell(*table, Field::kLast), "+10.20");

    quote.last = 10300;
    // The record inside is still that of the table's stock. The header names another one, and that
    // alone must be enough to refuse the answer.
    Deliver(Answer(kPacketQuotes, Stock(kShares, "600001"), 1, Record(stock, quote)));
    EXPECT_EQ(table->GetQuote().last, 10200) << "another stock's answer";
    const std::string whole = Answer(kPacketQuotes, stock, 1, Record(stock, quote));
    // One missing byte makes the record incomplete, and it is then ignored as a whole instead of
    // being taken in part.
    Deliver(whole.substr(0, whole.size() - 1));
    EXPECT_EQ(table->GetQuote().last, 10200) << "a record cut short";

    // A push has no stock in its header. The wanted record comes second here, so the reader has to
    // go on past the first and compare the code in each record.
    const std::string push = Answer(kPacketCodeList, nullptr, 2,
                                    Record(Stock(kShares, "600001"), Book(0, 0)) + Record(stock, quote));
    // Cleared just before the push, so that the repaints of the earlier answers do not count.
    view_.repaints.clear();
    Deliver(push);
    EXPECT_EQ(FieldCell(*table, Field::kLast), "+10.30");
    // Only the cells that changed are repainted (cells under one another
    // in one rectangle).
    const std::vector<CRect> updates = view_.UpdatesOf(table.get());
    // True when a single update holds the whole cell: its intersection with the cell then equals
    // the cell. An update that covers a part is not enough.
    const auto repainted = [&](Field field) {
        CRect cell;
        table->GetCellRect(0, table->FindRow(field), &cell);
        return std::any_of(updates.begin(), updates.end(), [&](const CRect& update) {
            CRect meets;
            return meets.IntersectRect(update, cell) != FALSE && meets == cell;
        });
    };
    EXPECT_TRUE(repainted(Field::kLast));
    EXPECT_TRUE(repainted(Field::kChange));
    EXPECT_FALSE(repainted(Field::kAsk1)) << "the book did not change";
    // No update may equal the table's own rectangle, as that would hide a full repaint behind the
    // checks on single cells.
    EXPECT_EQ(std::count(updates.begin(), updates.end(), table->GetRect()), 0);
    // In the history state the data refuses the push, though the stock and the record are right,
    // and the price stays at 10300.
    data_.SetHistory(true);
    quote.last = 10400;
    Deliver(Answer(kPacketCodeList, nullptr, 1, Record(stock, quote)));
    EXPECT_EQ(table->GetQuote().last, 10300) << "a past day takes no pushes";
}

// The panel's data reads an answer once for every table given it: a
// table of another stock keeps its cells, and a table gone hears no more.
TEST_F(QuoteTablesTest, TheTablesOfThePanelsStockDrawItsQuoteAndOthersKeepTheirCells) {
    // The order matters: the table of 600000 is made last, so data_ ends up with that stock while
    // the first table still shows 600001.
    auto other = StockTable(CDrawRStockInfo::kLayoutStock, Stock(kShares, "600001"));
    auto gone = StockTable(CDrawRStockInfo::kLayoutBond);
    auto table = StockTable();
    // Destroyed while data_ still lives. Its destructor has to end the connection, or the next
    // answer would be passed on to a deleted table.
    gone.reset();
    const CStockInfo* stock = table->GetStockInfo();
    StockQuoteModel quote = Book(30000, 10000);
    quote.last = 10200;
    Deliver(Answer(kPacketQuotes, stock, 1, Record(stock, quote)));
    EXPECT_EQ(FieldCell(*table, Field::kLast), "+10.20");
    // Both tables read the quote from the one data_, so GetQuote cannot tell them apart; the cells
    // below can.
    EXPECT_EQ(other->GetQuote().last, 10200) << "the one quote of the panel";
    EXPECT_TRUE(FieldCell(*other, Field::kLast).IsEmpty()) << "another stock's table";

    // Setting the stock again, even the same one, empties the quote without telling the tables to
    // rewrite, so the old text stays in the cell.
    data_.SetStock(stock);
    EXPECT_EQ(table->GetQuote().last, 0) << "a new stock starts without a quote";
    EXPECT_EQ(FieldCell(*table, Field::kLast), "+10.20") << "until the next answer";
}

// The view hands each answer to every object on its list and once to the
// panel: a table reads none itself, the panel's data reads it once for
// all its tables.
TEST_F(QuoteTablesTest, OnlyThePanelsDataReadsAnAnswerForItsTables) {
    // A client that counts how often it is told of a new quote, which shows how many times the
    // data has read the answer.
    struct Counter : RightPanelData::Client {
        void StockQuoteChanged(CKxView*) override { ++told; }
        void PanelDataGone() override {}
        int told = 0;
    } counter;
    auto first = StockTable();
    auto second = StockTable();
    data_.AddClient(&counter);
    const CStockInfo* stock = Stock(kShares, "600000");
    StockQuoteModel quote = Book(30000, 10000);
    quote.last = 10200;
    const std::string answer = Answer(kPacketQuotes, stock, 1, Record(stock, quote));
    const CommEvent event = charttest::CompleteAnswer(answer);
    // Hands the event to the tables directly, as the view does for its objects. Neither may pass
    // it on to the data, so the count stays 0.
    first->ReceiveAnswer(&event, &view_);
    second->ReceiveAnswer(&event, &view_);
    EXPECT_EQ(counter.told, 0);
    EXPECT_NE(FieldCell(*first, Field::kLast), "+10.20");
    // One reading by the data is enough: the counter is told once and both tables have the new
    // price.
    if (const auto received = ReceivedAnswer(&event, false)) data_.OnAnswer(*received, &view_);
    EXPECT_EQ(counter.told, 1);
    EXPECT_EQ(FieldCell(*first, Field::kLast), "+10.20");
    EXPECT_EQ(FieldCell(*second, Field::kLast), "+10.20");
    // The counter is a local of this body while data_ belongs to the fixture, so it must be taken
    // off before it goes out of scope.
    data_.RemoveClient(&counter);
}

TEST_F(QuoteTablesTest, APastDayIsTakenForTodayOrInAHistoryWindowWithItsOwnPreviousClose) {
    auto table = StockTable();
    const CStockInfo* stock = table->GetStockInfo();
    StockQuoteModel quote = Book(3000, 1000);
    quote.last = 9950;
    quote.currentVolume = 500;
    quote.outsideVolume = 120000;
    quote.insideVolume = 80000;
    Deliver(Answer(kPacketQuotes, stock, 1, Record(stock, quote)));
    // The price 9950 lies below the usual reference 10000 but above this day's close 9900. The
    // plus sign in the next check therefore proves which close was used.
    Deliver(Day(stock, 20240503, 9900, quote));
    EXPECT_EQ(FieldCell(*table, Field::kLast), "+9.95") << "today's trading date, against the day's close";
    // The day's answer has no trade part: today's keeps the one shown.
    EXPECT_EQ(FieldCell(*table, Field::kCurrentVolume).Mid(1), "5");
    EXPECT_EQ(FieldCell(*table, Field::kOutsideVolume).Mid(1), "1200");
    EXPECT_EQ(FieldCell(*table, Field::kInsideVolume).Mid(1), "800");

    quote.last = 10500;
    Deliver(Day(stock, 20240502, 10000, quote));
    // The refused answer carried 10500, so the 9950 still here comes from the day before it.
    EXPECT_EQ(table->GetQuote().last, 9950) << "another day outside a history window";

    data_.SetHistory(true);
    Deliver(Day(stock, 20240502, 10600, quote));
    // Now the same date is accepted, and 10500 lies below the close 10600 sent with it, hence the
    // minus.
    EXPECT_EQ(FieldCell(*table, Field::kLast), "-10.50");
}

// Today's day answer counts its minute points, one more than the minute
// index of a quote at the same moment: both give the same volume ratio,
// the first minute's too.
TEST_F(QuoteTablesTest, TodaysDayAnswerGivesTheVolumeRatioOfAQuoteAtItsLastMinute) {
    auto table = StockTable();
    // The volume ratio is worked out from this stock record when a quote arrives, so the average
    // set below takes effect although the table already exists.
    auto* stock = const_cast<CStockInfo*>(table->GetStockInfo());
    // The average day's volume, in hundreds of shares.
    stock->extraValue = 2400;
    const int minutes = GetTradingMinuteCount(stock->code.marketType);
    ASSERT_GT(minutes, 0);
    for (const WORD minuteIndex : {0, 1, 120}) {
        StockQuoteModel quote = Book(3000, 1000);
        quote.last = 9950;
        // One and a half times the average day's pace.
        quote.totalVolume = static_cast<std::uint32_t>(150 * stock->extraValue * (minuteIndex + 1) / minutes);
        quote.minuteIndex = minuteIndex;
        Deliver(Answer(kPacketQuotes, stock, 1, Record(stock, quote)));
        EXPECT_EQ(FieldCell(*table, Field::kVolumeRatio).Mid(1), "1.50") << minuteIndex;
        // The index counts from 0 and the day answer counts points, so the same moment is 1 for
        // the first minute and 121 for index 120.
        quote.minuteIndex = static_cast<WORD>(minuteIndex + 1);
        Deliver(Day(stock, 20240503, 9900, quote));
        EXPECT_EQ(FieldCell(*table, Field::kVolumeRatio).Mid(1), "1.50") << minuteIndex + 1 << " points";
    }
}

TEST_F(QuoteTablesTest, IndexCountsAmountsAndPressure) {
    auto index = IndexTable();
    const CDrawRIndexInfo& table = *index;
    IndexQuoteModel quote;
    // With 900 listed, 500 up and 300 down, 100 are unchanged. The amount 2.5e6 is in hundreds and
    // so makes 2.50亿; buying and selling give 2000 / 4000 = 50 %.
    quote.last = 3030000;
    quote.advancing = 500;
    quote.declining = 300;
    quote.listed = 900;
    quote.amount = 2.5e6F;
    quote.buyVolume = 3000;
    quote.sellVolume = 1000;
    indexData_.SetIndexQuote(quote, 0, &view_);
    EXPECT_EQ(Cell(table, 19), " 500");
    EXPECT_EQ(Cell(table, 20), " 100");
    EXPECT_EQ(Cell(table, 21), " 300");
    EXPECT_EQ(Cell(table, 4), " 2.50亿");
    EXPECT_EQ(Cell(table, 5), "+50.00%");
    EXPECT_EQ(Cell(table, 16), "+2000");

    // Now 700 - 0 - 300 = 400 are unchanged. A count of 0 is shown as the placeholder, and the
    // amount 5000 in hundreds is 50万, without decimals.
    quote.listed = 700;
    quote.advancing = 0;
    quote.amount = 5000;
    indexData_.SetIndexQuote(quote, 0, &view_);
    EXPECT_EQ(Cell(table, 20), " 400");
    EXPECT_EQ(Cell(table, 19), " -- ");
    EXPECT_EQ(Cell(table, 4), " 50万");
    // 200 listed is less than the 300 declining, and the difference would be negative, so the
    // placeholder stands in the row.
    quote.listed = 200;
    indexData_.SetIndexQuote(quote, 0, &view_);
    EXPECT_EQ(Cell(table, 20), " -- ") << "a total below the counts";
    // Before the first trade: no change, and no fall of 100 %.
    quote.last = 0;
    indexData_.SetIndexQuote(quote, 0, &view_);
    // Row 2 is the change in percent, which would come out as -100 % if the last price 0 were
    // taken as a price.
    EXPECT_EQ(Cell(table, 2), GetEmptyValueText());
}

// An index's data reads the index body of pushes, quote answers, the
// index answers and the day answer for today (the one a K-line page's
// small trend asks), and in a history window only a day, with its
// previous close.
TEST_F(QuoteTablesTest, AnIndexsDataTakesTodaysAnswersOrInAHistoryWindowADay) {
    auto table = IndexTable();
    const CStockInfo* index = Stock(kIndexes, "1A0001");
    const std::string quote = IndexBody(3030000);
    const std::string record = IndexRecord(index, 3030000);
    // Builds a day answer that differs from the others just in its date and close. The close
    // 3060.00 is chosen above the price 3030.00, so the sign of the change reveals which close was
    // used.
    const auto day = [&](std::int32_t date) {
        TrendDayRecord record;
        record.date = date;
        record.previousClose = 3060000;
        PacketWriter out(AnswerHeader(kPacketTrendDay, index, 0));
        out.Put(trendlayout::kDayRecordAt, record);
        out.Bytes(trendlayout::kDaySnapshotAt, quote);
        return out.Take();
    };
    PacketWriter lead(AnswerHeader(kPacketIndexLead, index, 0));
    lead.Bytes(indextrendlayout::kBodyAt, quote);
    // today and inHistory say whether the data takes the packet in each state; ownClose says
    // whether the close comes from the packet or from the stock's record.
    const struct {
        const char* name;
        std::string packet;
        bool today;
        bool inHistory;
        bool ownClose;
    } cases[] = {
        {"push", Answer(kPacketCodeList, nullptr, 2, Record(Stock(kShares, "600000"), Book(0, 0)) + record), true,
         false, false},
        {"quotes", Answer(kPacketQuotes, index, 1, record), true, false, false},
        {"index lead", lead.Take(), true, false, false},
        {"today's day", day(20240503), true, true, true},
        {"past day", day(20240502), false, true, true},
    };
    for (const auto& c : cases) {
        for (const bool history : {false, true}) {
            // Setting the stock drops the quote taken in the run before. Without this the old
            // 3030000 would make a refused packet look accepted.
            indexData_.SetStock(index);
            indexData_.SetHistory(history);
            table->SetStocks(index, 1, &view_);
            Deliver(*table, c.packet);
            const bool taken = table->GetQuote().last == 3030000;
            EXPECT_EQ(taken, history ? c.inHistory : c.today) << c.name << (history ? " in history" : " today");
            // A refused packet leaves no quote behind, so there are no cells to compare.
            if (!taken) continue;
            EXPECT_EQ(Cell(*table, 0).Mid(1), "3030.00") << c.name;
            EXPECT_EQ(Cell(*table, 19), " 500") << c.name;
            EXPECT_EQ(Cell(*table, 16), "+2000") << c.name;
            // Against the day's own close, else the record's 3000.00.
            EXPECT_EQ(Cell(*table, 11), c.ownClose ? " 3060.00" : " 3000.00") << c.name;
            // 3030 - 3060 = -30 with the day's own close, and 3030 - 3000 = +30 with the one in
            // the stock record.
            EXPECT_EQ(Cell(*table, 1), c.ownClose ? "-30.00" : "+30.00") << c.name;
        }
    }
}

TEST_F(QuoteTablesTest, TheNameLineExplainsItsStatusFromTheSettingsFile) {
    // The file has a section for each position in the status word: N is explained for the first
    // position and S for the third. It has to exist before the status is explained.
    commtest::WriteProgramFile(GetAppPath(4) + "sjsxxn.ini", "[第一位]\r\nN=新股\r\n[第三位]\r\nS=停牌\r\n");
    CDrawRNameCode line(CRect(0, 0, 240, 24));
    line.SetView(&view_);
    line.BuildRows(&view_);
    line.SetStocks(Stock(kShares, "600000"), 1, &view_);
    EXPECT_STREQ(line.GetRowDefs()[0].label, "600000");
    EXPECT_EQ(Cell(line, 0), "浦发银行");
    // The status word comes with the stock's intraday answer.
    QuoteHeadValues values{};
    // Packs four characters into one number, the first in the lowest byte; a dot marks a position
    // without a status.
    values.status = 'N' | '.' << 8 | 'S' << 16 | '.' << 24;
    PacketWriter minutes(AnswerHeader(kPacketTrendMinutes, Stock(kShares, "600000"), 1));
    minutes.Put(trendlayout::kMinuteQuoteAt, values);
    // Pads the answer to the end of one minute point, which agrees with the count of 1 in its
    // header.
    minutes.PadTo(trendlayout::kMinutesAt + trendlayout::kMinuteSize);
    Deliver(line, minutes.Take());
    EXPECT_EQ(line.GetStatusCode(), std::uint32_t{'N' | '.' << 8 | 'S' << 16 | '.' << 24});

    line.SetStatusCode('N' | '.' << 8 | 'S' << 16 | '.' << 24);
    EXPECT_EQ(line.ExplainStatus(), "[N] 新股\r\n[S] 停牌\r\n");
    // The character itself is still listed, followed by an empty explanation, so an unknown status
    // is not lost.
    line.SetStatusCode('X' | '.' << 8 | '.' << 16 | '.' << 24);
    EXPECT_EQ(line.ExplainStatus(), "[X] \r\n") << "a character without explanation";
    plat::RecordingDC dc(300, 40);
    // Drawing is what places the status box, so the line has to be drawn before the box can be
    // read or clicked.
    line.Draw(&dc, CRect(0, 0, 240, 24));
    EXPECT_FALSE(line.GetStatusBox().IsRectEmpty());
    const CPoint box = line.GetStatusBox().CenterPoint();
    EXPECT_EQ(line.OnLButtonDown(0, box.x, box.y), 1);

    // Four dots mean no status at all. The box from the drawing before must then be emptied, or
    // its old place would still take clicks.
    line.SetStatusCode('.' | '.' << 8 | '.' << 16 | '.' << 24);
    line.Draw(&dc, CRect(0, 0, 240, 24));
    EXPECT_TRUE(line.GetStatusBox().IsRectEmpty());
}

TEST_F(QuoteTablesTest, CostAreasAnswerOnlyInTheCostMode) {
    CDrawRNameCode line(CRect(0, 0, 240, 24));
    line.SetView(&view_);
    line.BuildRows(&view_);
    line.SetStocks(Stock(kShares, "600000"), 1, &view_);
    // The areas are measured from the right edge of the line, so the click points are too.
    const CRect r = line.GetRect();
    const int y = r.CenterPoint().y;
    EXPECT_EQ(line.OnLButtonDown(0, r.right - 4, y), 0);
    EXPECT_EQ(line.OnLButtonDown(CDrawRNameCode::kCostMode, r.right - 4, y), 1);
    // The areas lie side by side, 16 pixels each. On a line ending at 240 the clicks fall at 236
    // and 188, both inside, and at 172, just beyond the last one.
    EXPECT_EQ(line.OnLButtonDown(CDrawRNameCode::kCostMode, r.right - 4 - 3 * 16, y), 1);
    EXPECT_EQ(line.OnLButtonDown(CDrawRNameCode::kCostMode, r.right - 4 - 4 * 16, y), 0);
    // Four clicks but two commands: neither the click outside the cost mode nor the one beyond the
    // areas may send something.
    ASSERT_EQ(main_.commands.size(), 2u);
    EXPECT_EQ(main_.commands[0].id, CDrawRNameCode::kCostCommand);
    EXPECT_EQ(main_.commands[0].code, 27) << "the rightmost opens the settings";
    EXPECT_EQ(main_.commands[1].code, 57);
}

}  // namespace
}  // namespace righttest
