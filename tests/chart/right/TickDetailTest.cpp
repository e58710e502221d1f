/*
 * Feeds ticks and packets built byte by byte to the tick detail table, then reads back its cell
 * texts, row count and first visible row. Ticks enter through AddTick, or through Deliver with an
 * answer or a push. Their volumes are running totals of the day, so a stock row shows the
 * difference from the tick before it, in lots of 100. A stock row has three cells (time, price,
 * volume), so cell 3r + c is column c of row r. Painting is checked by comparing an incrementally
 * updated surface with a whole repaint.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/IndexQuoteModel.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/NowDataEnd.h"
#include "platform/gdi/GdiConstants.h"
#include "foundation/ValueText.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

class TickDetailTest : public RightTableTest {
protected:
    // The rectangle is fixed, so stock lists built by separate calls show the same number of rows
    // per screen; the scroll cases rely on this.
    std::unique_ptr<CDrawRTickDetail> List(int layout = CDrawRTickDetail::kLayoutStock,
                                           const CStockInfo* stock = Stock(kShares, "600000")) {
        auto list = std::make_unique<CDrawRTickDetail>(CRect(0, 0, 200, 200));
        list->SetView(&view_);
        list->BuildRows(&view_, layout);
        list->SetStocks(stock, 1, &view_);
        return list;
    }

    // Minute 1 and second 5 read as 09:31:05. The volume is the day's total so far, not the size
    // of the trade. With bid and ask left at 0 the volume cell shows a plus sign.
    static TickRecord Tick(std::int32_t price, std::uint32_t volume, std::int32_t bid = 0, std::int32_t ask = 0) {
        TickRecord tick;
        tick.minuteIndex = 1;
        tick.second = 5;
        tick.price = price;
        tick.volume = volume;
        tick.bid = bid;
        tick.ask = ask;
        return tick;
    }

    static std::string TickBytes(const TickRecord& tick) {
        PacketWriter out;
        out.Put(tick);
        return out.Take();
    }

    // A 0x0A01 push of one record of the stock: last price and volume,
    // first bid and ask.
    static std::string QuotePush(const CStockInfo* stock, std::int32_t last, std::uint32_t volume) {
        StockQuoteBody body{};
        body.last = last;
        body.volume = volume;
        body.bids[0].price = last - 10;
        body.asks[0].price = last + 10;
        PacketWriter record;
        record.Put(QuoteRecordHead{stock->code, {}});
        record.Put(body);
        return Answer(kPacketCodeList, nullptr, 1, record.Take());
    }
};

TEST_F(TickDetailTest, TradesAtTheAskRiseAtTheBidFallBetweenHaveNoDirection) {
    auto list = List();
    // The totals 1000, 1500 and 2500 give trades of 1000, 500 and 1000 shares, shown as 10, 5 and
    // 10 lots. The sign comes from comparing the price with the tick's own quotes: 10010 equals
    // the ask (plus), 10000 equals the bid (minus), 10005 lies between them (blank).
    ASSERT_TRUE(list->AddTick(Tick(10010, 1000, 10000, 10010), -1, 0, FALSE));
    ASSERT_TRUE(list->AddTick(Tick(10000, 1500, 10000, 10010), -1, 0, FALSE));
    ASSERT_TRUE(list->AddTick(Tick(10005, 2500, 10000, 10010), -1, 0, FALSE));
    EXPECT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(Cell(*list, 0), "09:31:05");
    EXPECT_EQ(Cell(*list, 1), "+10.01");
    EXPECT_EQ(Cell(*list, 2), "+10");
    EXPECT_EQ(Cell(*list, 5), "-5");
    EXPECT_EQ(Cell(*list, 8), " 10");
    EXPECT_FALSE(list->AddTick(Tick(10005, 2500), -1, 0, FALSE)) << "the volume did not grow";
    EXPECT_FALSE(list->AddTick(Tick(10005, 2000), -1, 0, FALSE)) << "the volume went back";
    // A refused tick adds no row but still becomes the last tick, so the next volume is compared
    // with 2000 and not with 2500.
    EXPECT_EQ(list->GetLastTick().volume, 2000u);
    // A price of 0 is refused even though the volume grew from 2000 to 3000.
    EXPECT_FALSE(list->AddTick(Tick(0, 3000), -1, 0, FALSE));
}

TEST_F(TickDetailTest, ForexListsKeepOnlyPriceChanges) {
    commtest::MarketBuilder(0x8000, 20240503).SubMarket("外汇", 0, {{"USDJPY", "美元日元", 150000}}).Register();
    auto list = List(CDrawRTickDetail::kLayoutForex, Stock(0x8000, "USDJPY"));
    EXPECT_TRUE(list->AddTick(Tick(150100, 0), -1, 0, FALSE));
    // The volume grows here, yet in this layout a changed price is what adds a row.
    EXPECT_FALSE(list->AddTick(Tick(150100, 500), -1, 0, FALSE)) << "the same price";
    EXPECT_TRUE(list->AddTick(Tick(150200, 0), -1, 0, FALSE));
    EXPECT_EQ(list->GetRowCount(), 2);
}

TEST_F(TickDetailTest, AQuoteWithTicksShowsItsLast18AndPushesOfOnePriceAddOneRow) {
    auto list = List();
    const CStockInfo* stock = list->GetStockInfo();
    PacketWriter answer(AnswerHeader(kPacketQuoteTicks, stock, 1));
    answer.Put(trendlayout::kTickCountAt, std::int32_t{25});
    // Tick i has the price 10.00 + 0.01 i and a total one lot above the tick before. The last 18
    // of 25 start at i = 7: price 10.07 and 800 - 700 = 100 shares, one lot, where the total would
    // read 8.
    for (int i = 0; i < 25; ++i) answer.Put(Tick(10000 + 10 * i, 100u * (i + 1)));
    Deliver(*list, answer.Take());
    EXPECT_EQ(list->GetRowCount(), 18);
    EXPECT_EQ(Cell(*list, 1), "+10.07") << "the first of the last 18";
    EXPECT_EQ(Cell(*list, 2), "+1") << "its own lot, not the day's total before it";
    EXPECT_EQ(list->GetFirstRow(), std::max(18 - list->GetRowsPerGroup(), 0));

    // Both pushes trade at 10100 between a bid of 10090 and an ask of 10110, so the second joins
    // the row of the first: 18 + 1 = 19 rows, the new one at index 18.
    Deliver(*list, QuotePush(stock, 10100, 5000));
    Deliver(*list, QuotePush(stock, 10100, 5600));
    EXPECT_EQ(list->GetRowCount(), 19);
    EXPECT_EQ(Cell(*list, 18 * 3 + 1), "+10.10");

    // A count beyond the packet is cut to the ticks it carries.
    // The 32-bit count of a tick list is the header's count and option.
    Deliver(*list, Answer(kPacketTicks, stock, 1000, TickBytes(Tick(10200, 100)) + TickBytes(Tick(10210, 300))));
    EXPECT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Cell(*list, 2), "+1") << "a day's list starts at its first trade";
}

// The latest ticks start amid the day: the first is the base of the next
// one's volume, not a row showing the day's total up to it.
TEST_F(TickDetailTest, TheLatestTicksListFromTheirSecondOne) {
    auto list = List();
    const CStockInfo* stock = list->GetStockInfo();
    // Neighbouring totals differ by 200 and 400 shares, hence 2 and 4 lots below. Mid(1) skips the
    // direction sign, which does not matter here.
    const std::string ticks = TickBytes(Tick(10000, 5814400)) + TickBytes(Tick(10010, 5814600)) +
                              TickBytes(Tick(10020, 5815000));
    Deliver(*list, Answer(kPacketRecentTicks, stock, 3, ticks));
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Cell(*list, 1), "+10.01");
    EXPECT_EQ(Cell(*list, 2).Mid(1), "2");
    EXPECT_EQ(Cell(*list, 5).Mid(1), "4");
    // The whole day (offline) starts from a tick of nothing traded.
    Deliver(*list, Answer(kPacketRecentTicks, stock, 3,
                          TickBytes(TickRecord{}) + TickBytes(Tick(10000, 300)) + TickBytes(Tick(10010, 500))));
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Cell(*list, 2).Mid(1), "3") << "the day's first trade with its own volume";
}

// The page asks again for the latest ticks (an overlay added): a list
// shorter than the one scrolled to its end shows its last rows, not the
// empty rows past them.
TEST_F(TickDetailTest, AShorterListAskedAgainShowsItsLastRows) {
    const int shown = List()->GetRowsPerGroup();
    // The old first row is 40 - shown. Three ticks give less than a screen. 40 - shown + 2 ticks
    // give 41 - shown rows, whose last index is exactly the old first row, so keeping the position
    // would show a single row. shown + 1 ticks fill one screen exactly, so the first row must be
    // 0.
    for (const int count : {3, 40 - shown + 2, shown + 1}) {
        auto list = List();
        const CStockInfo* stock = list->GetStockInfo();
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(list->AddTick(Tick(10000 + 10 * (i % 3), 100u * (i + 1)), -1, 0, FALSE));
        list->ScrollToEnd(&view_);
        ASSERT_EQ(list->GetFirstRow(), 40 - shown);
        std::string ticks;
        for (int i = 0; i < count; ++i) ticks += TickBytes(Tick(10000 + 10 * (i % 3), 5000u + 100u * i));
        Deliver(*list, Answer(kPacketRecentTicks, stock, static_cast<std::int16_t>(count), ticks));
        ASSERT_EQ(list->GetRowCount(), count - 1) << count;
        EXPECT_EQ(list->GetFirstRow(), std::max(count - 1 - shown, 0)) << count;
    }
}

// A view painting at once on a surface of its own, as a window would: a
// repaint clears and draws the update rectangle under a clip, a scroll
// moves the pixels.
class PaintingView : public charttest::RecordingView {
public:
    // The base call comes first so that the repaint is also recorded. The clip keeps Draw from
    // touching pixels outside the update rectangle, which would hide a rectangle that is too
    // small.
    int RepaintObject(CKxBase* object) override {
        RecordingView::RepaintObject(object);
        const CRect update = object->GetUpdateRect();
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&update);
        dc.FillSolidRect(&update, 0xFFFFFF);
        dynamic_cast<CKxDrawObj*>(object)->Draw(&dc, update);
        dc.RestoreDC(saved);
        return 1;
    }
    // Expects a negative dy, which means rows moving up. With dy = -10 the area from top + 10 is
    // copied to top at a height reduced by 10, and the lowest 10 pixel lines keep their old
    // content until a repaint covers them.
    int ScrollObject(CKxBase*, const RECT& area, int dy) override {
        const CRect r(area);
        ++scrolls;
        dc.BitBlt(r.left, r.top, r.Width(), r.Height() + dy, &dc, r.left, r.top - dy, SRCCOPY);
        return 1;
    }

    plat::RecordingDC dc{200, 200};
    int scrolls = 0;
};

// A full list shows a pushed trade by moving its rows up and drawing the
// new one only, and shows what a whole repaint shows.
TEST_F(TickDetailTest, APushedTradeScrollsTheFullListAndDrawsOnlyItsRow) {
    PaintingView painter;
    painter.SetMainData(&main_);
    auto list = List();
    list->SetView(&painter);
    const CStockInfo* stock = list->GetStockInfo();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(list->AddTick(Tick(10000 + 10 * (i % 3), 100u * (i + 1)), -1, 0, FALSE));
    list->ScrollToEnd(&painter);
    // The three prices differ, so each push adds a row: 30 + 3 = 33. The totals 4000, 4300 and
    // 4600 continue above the 3000 already listed. Clearing the repaints in each round leaves just
    // those of the last push for the check below.
    for (int i = 0; i < 3; ++i) {
        painter.repaints.clear();
        Deliver(*list, QuotePush(stock, 10100 + 10 * i, 4000u + 300u * i), &painter);
    }
    EXPECT_EQ(painter.scrolls, 3);
    EXPECT_EQ(list->GetFirstRow(), 33 - list->GetRowsPerGroup());
    const std::vector<CRect> updates = painter.UpdatesOf(list.get());
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_LT(updates[0].Height(), list->GetRect().Height() / 4) << "the new row only";

    // The reference surface gets the same white background and one full Draw; a pixel left behind
    // by a wrong scroll distance or update rectangle then counts as a difference.
    plat::RecordingDC whole(200, 200);
    whole.FillSolidRect(CRect(0, 0, 200, 200), 0xFFFFFF);
    list->Draw(&whole, list->GetRect());
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) differing += whole.GetPixel(x, y) != painter.dc.GetPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(TickDetailTest, KeysAndTheWheelMoveTheListOneRowOrOneGroupAndStopAtItsEnds) {
    auto list = List();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(list->AddTick(Tick(10000 + i, 100u * (i + 1)), -1, 0, FALSE));
    list->ScrollToEnd(&view_);
    const int shown = list->GetRowsPerGroup();
    const int end = 30 - shown;
    ASSERT_GT(end, shown) << "more than two screens of rows";
    ASSERT_EQ(list->GetFirstRow(), end);

    // The key codes are 37 left, 38 up, 39 right and 40 down. Up and down move one row, left and
    // right one screen. The result is 1 when the list moved and 0 when it already stood at that
    // end.
    EXPECT_EQ(list->OnCursorKey(40, 0, 0, &view_), 0) << "the last row shows already";
    EXPECT_EQ(list->OnCursorKey(38, 0, 0, &view_), 1);
    EXPECT_EQ(list->GetFirstRow(), end - 1);
    EXPECT_EQ(list->OnCursorKey(40, 0, 0, &view_), 1);
    EXPECT_EQ(list->GetFirstRow(), end);
    EXPECT_EQ(list->OnCursorKey(37, 0, 0, &view_), 1);
    EXPECT_EQ(list->GetFirstRow(), end - shown);
    EXPECT_EQ(list->OnCursorKey(39, 0, 0, &view_), 1);
    EXPECT_EQ(list->GetFirstRow(), end);

    const CPoint inside = list->GetRect().CenterPoint();
    // A wheel notch is 120, so 240 moves two rows towards the start and -120 one row back.
    EXPECT_EQ(list->OnMouseWheel(0, 240, inside.x, inside.y), 1);
    EXPECT_EQ(list->GetFirstRow(), end - 2);
    EXPECT_EQ(list->OnMouseWheel(0, -120, inside.x, inside.y), 1);
    EXPECT_EQ(list->GetFirstRow(), end - 1);
    EXPECT_EQ(list->OnMouseWheel(0, -120, -5, -5), 0) << "outside the list";

    list->SetScrollPos(&view_, 0, 0);
    EXPECT_EQ(list->OnCursorKey(38, 0, 0, &view_), 0) << "the first row shows already";
    EXPECT_EQ(list->GetFirstRow(), 0);
}

TEST_F(TickDetailTest, TheIndexListAsksForTheOtherIndicesAndUpdatesRowsInPlace) {
    auto list = List(CDrawRTickDetail::kLayoutIndexList, Stock(kIndexes, "1A0001"));
    std::vector<const CStockInfo*> stocks;
    // The index the list itself stands for is left out of the request. The length is a 20-byte
    // header plus two codes of 8 bytes, with the number of codes at byte 16.
    const std::string request = list->BuildRequests(9, &stocks);
    ASSERT_EQ(request.size(), 20u + 2 * 8) << "entries 1 and 2 of the three listed";
    EXPECT_EQ(request[16], 2);
    ASSERT_EQ(stocks.size(), 2u);
    EXPECT_EQ(StockInfo::GetCodeText(*stocks[0]), "1A0002");
    EXPECT_EQ(request.substr(20, 8), std::string(reinterpret_cast<const char*>(&stocks[0]->code), 8));

    const CStockInfo* other = Stock(kIndexes, "1A0002");
    IndexQuoteModel quote;
    // The second quote for the same code overwrites the row instead of adding one. Its change is
    // measured against a base of 3100.00, not against the quote before it: 3069.00 - 3100.00 =
    // -31.00, where the step from 3131.00 would give -62.00.
    quote.last = 3131000;
    list->AddRelatedIndex(other->code, quote, -1, *other);
    quote.last = 3069000;
    list->AddRelatedIndex(other->code, quote, -1, *other);
    EXPECT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(Cell(*list, 0), "Ａ股指数");
    EXPECT_EQ(Cell(*list, 2), "-31.00");

    auto shares = List();
    EXPECT_TRUE(shares->BuildRequests(9, nullptr).empty()) << "only index lists ask";
}

// A large-order push (keyed 0x0A01) holds trades from byte 18, though its
// bytes from 20 may read as an index's quote record.
TEST_F(TickDetailTest, TheIndexListTakesIndexQuotesFromQuotePushesOnly) {
    auto list = List(CDrawRTickDetail::kLayoutIndexList, Stock(kIndexes, "1A0001"));
    const CStockInfo* other = Stock(kIndexes, "1A0002");
    PacketWriter record;
    record.Put(QuoteRecordHead{other->code, {}});
    record.Put(quotelayout::kLastAt, std::int32_t{3069000});
    record.PadTo(quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&other->code)));
    PacketWriter push;
    push.Bytes(Answer(kPacketCodeList, nullptr, 1, record.Take()));
    RequestHeader header = push.Header();
    // The header key alone separates the two deliveries. With this key the bytes must not be read
    // as a quote; with key 0 the same bytes add a row.
    header.key = kPacketCodeList;
    push.SetHeader(header);
    Deliver(*list, push.Data());
    EXPECT_EQ(list->GetRowCount(), 0);

    header.key = 0;
    push.SetHeader(header);
    Deliver(*list, push.Data());
    ASSERT_EQ(list->GetRowCount(), 1) << "the same bytes as a quote push";
    EXPECT_EQ(Cell(*list, 2), "-31.00");
}

}  // namespace
}  // namespace righttest
