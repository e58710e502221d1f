/*
 * Exercises the intraday trend region by feeding it answer packets and reading back what it
 * stored, and by decoding the request packets it builds. The fixture's Region makes a region for a
 * registered stock and style, then MinuteAnswer or TickAnswer builds an answer stamped for that
 * region, and Deliver hands it over. The region turns the cumulative volumes into per-slot series
 * that Prices and Series read back. Tests that need another market, page mode or record value set
 * it before making the region, because the day size and mode are settled while the region is set
 * up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "chart/core/CPageRegion.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "platform/base/ByteReader.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "tests/chart/trend/StockTrendFixture.h"

namespace {

using trendtest::kIndexes;
using trendtest::kShares;
using trendtest::StockTrendTest;

// Header fields of a request packet.
struct RequestFields {
    WORD type;
    BYTE index;
    DWORD key;
    StockCode code;
    std::int16_t count;
    StockCode repeated;
};

// Reads the fields in packet order, so the two skips matter: one byte follows the index and two
// follow the count, and dropping either would shift each later field. What comes after the
// repeated code, from byte 28 on, is left to the tests that expect it.
RequestFields ReadRequest(const std::string& packet) {
    plat::ByteReader in(packet);
    RequestFields fields{};
    fields.type = in.U16();
    fields.index = in.U8();
    in.Skip(1);
    fields.key = in.U32();
    in.Bytes(&fields.code, sizeof fields.code);
    fields.count = in.I16();
    in.Skip(2);
    in.Bytes(&fields.repeated, sizeof fields.repeated);
    return fields;
}

TEST_F(StockTrendTest, ANewRegionTakesItsStockAndSizesItsDay) {
    auto region = Region();
    ASSERT_NE(region->GetStockInfo(), nullptr);
    EXPECT_EQ(region->GetStockInfo()->code, commtest::MakeCode(kShares, "600000"));
    EXPECT_EQ(region->GetSlotsPerDay(), 241);
    EXPECT_EQ(region->GetSlotCount(), 241);
    EXPECT_EQ(region->GetPreviousClose(), 1000);
    // No slot is under the cursor yet; -1 keeps that apart from slot 0, the first minute.
    EXPECT_EQ(region->GetCursorSlot(), -1);
    EXPECT_EQ(region->GetMode(), CCutStockTrend::kModePriceVolume);
    EXPECT_TRUE(region->HasStyle(0x1 | CCutStockTrend::kStyleFullPage));
    EXPECT_NE(region->GetLineSetA().GetLine(CTrendLineSet::kLineIopv), nullptr);
    EXPECT_NE(region->GetLineSetB().GetLine(CTrendLineSet::kLineCost1), nullptr);
}

// SetStock answers in three ways: 0 for the record already held, -1 for null and 1 for a different
// record. Only the last may clear the received minutes; the order of the calls shows that the
// first two leave the region usable.
TEST_F(StockTrendTest, TheSameRecordAgainKeepsTheDayAndAnotherResetsIt) {
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1010, 100}, {1020, 300}}));
    ASSERT_EQ(region->GetReceivedCount(), 2);

    EXPECT_EQ(region->SetStock(Stock(kShares, "600000")), 0);
    EXPECT_EQ(region->GetReceivedCount(), 2);
    EXPECT_EQ(region->SetStock(static_cast<const CStockInfo*>(nullptr)), -1);

    EXPECT_EQ(region->SetStock(Stock(kShares, "600001")), 1);
    EXPECT_EQ(region->GetReceivedCount(), 0);
    EXPECT_EQ(Prices(*region, 2), (std::vector<std::int32_t>{0, 0}));
    // The new stock's own previous close, not the 1000 that the delivered answer carried for the
    // old one.
    EXPECT_EQ(region->GetPreviousClose(), 500);
}

TEST_F(StockTrendTest, ASubMarketWithoutMinutesGivesTheFallbackDay) {
    // The 1 given to SubMarket becomes the low part of the stock type, which is why the stock is
    // looked up as 0x1201 and not 0x1200.
    commtest::MarketBuilder(0x1200, 20240503)
        .SubMarket("A股", 1, {{"000001", "平安银行", 900}})
        .Periods({}, 0)
        .Register();
    auto region = Region(CCutStockTrend::kStyleFullPage, Stock(0x1201, "000001"));
    EXPECT_EQ(region->GetSlotsPerDay(), CCutStockTrend::kFallbackSlotsPerDay);
}

// The stock is already in the region when set-up receives the same one, so set-up must size the
// day even though the stock does not change.
TEST_F(StockTrendTest, ARegionMadeForAPageSizesItsDayToItsStocksMarket) {
    commtest::MarketBuilder(0x2100, 20240503)
        .SubMarket("港股主板", 0, {{"00263", "栎远国际", 11250}})
        .Periods({{570, 720}, {780, 960}}, 330)
        .Register();
    // The second market trades from minute 570 to 720 and from 780 to 960: 150 + 180 = 330
    // minutes, and one more slot gives 331.
    for (const auto& [type, code, slots] : {std::tuple{kShares, "600000", 241}, std::tuple{WORD{0x2100}, "00263", 331}}) {
        // As the view makes a page's region: its stock copied in first.
        CCutStockTrend region;
        region.SetView(&view_);
        region.SetStockInfo(Stock(type, code));
        PageRegionArgs args;
        args.rect = CRect(0, 0, 400, 300);
        args.view = &view_;
        // The argument takes a non-const pointer while Stock returns a const one, hence the cast.
        args.stock = const_cast<CStockInfo*>(Stock(type, code));
        args.flags = CCutStockTrend::kStyleFullPage;
        region.SetUpRegion(args);
        EXPECT_EQ(region.GetSlotsPerDay(), slots) << code;
        EXPECT_EQ(region.GetSlotCount(), slots) << code;
        // One item for each slot. A day sized one slot short would cut the last item, and the
        // received count would show it.
        Deliver(region, MinuteAnswer(region, 1000, std::vector<trendtest::Item>(static_cast<std::size_t>(slots), {1010, 5})));
        EXPECT_EQ(region.GetReceivedCount(), slots) << code << ": the day's last minute is kept";
    }
}

// The minutes request is the returned packet, and what a mode needs besides goes into the list.
// The request type of the returned packet therefore stays the same whichever sub-indicator is
// chosen.
TEST_F(StockTrendTest, TheMainRequestAsksForTheMinutesAndTheModesSeries) {
    auto region = Region();
    const CStockInfo* stock = nullptr;
    int size = 0;
    std::vector<std::string> packets;
    const std::string packet = region->BuildRequest(stock, 7, size, 0, &packets);
    ASSERT_EQ(size, 28);
    const RequestFields fields = ReadRequest(packet);
    EXPECT_EQ(fields.type, kPacketTrendMinutes);
    EXPECT_EQ(fields.index, 7);
    EXPECT_EQ(fields.key, region->GetRequestKey());
    EXPECT_EQ(fields.code, commtest::MakeCode(kShares, "600000"));
    EXPECT_EQ(fields.repeated, fields.code);
    EXPECT_EQ(fields.count, 1);
    EXPECT_EQ(stock, region->GetStockInfo());

    struct Case {
        int mode;
        WORD extra;
    };
    for (const Case c : {Case{CCutStockTrend::kModeBuySellForce, kPacketBuySellMinutes},
                         Case{CCutStockTrend::kModeOpenInterest, kPacketOpenInterest}}) {
        region->SetSubIndicator(c.mode, FALSE);
        // The same list serves both modes, so it is emptied first and the size check counts just
        // this mode's extra packet.
        packets.clear();
        EXPECT_EQ(ReadRequest(region->BuildRequest(stock, 7, size, 0, &packets)).type, kPacketTrendMinutes);
        ASSERT_EQ(packets.size(), 1u) << c.mode;
        EXPECT_EQ(ReadRequest(packets[0]).type, c.extra);
    }
}

// A panel request carries a day offset after the header, where 0 is the current day. The index
// 1A0001 gets a different request type, and the region notes this in its special average flag,
// which the answer test relies on.
TEST_F(StockTrendTest, SmallPanelsAskForTheirDayAndTheMainIndexesForTheSpecialAverage) {
    struct Case {
        WORD type;
        const char* code;
        WORD request;
        BYTE special;
    };
    for (const Case c : {Case{kShares, "600000", kPacketTrendDay, 0},
                         Case{kIndexes, "1A0001", kPacketAverageTrendDay, 1}}) {
        auto region = Region(CCutStockTrend::kStyleSmallPanel, Stock(c.type, c.code));
        const CStockInfo* stock = nullptr;
        int size = 0;
        const std::string packet = region->BuildRequest(stock, 1, size, 0, nullptr);
        ASSERT_EQ(size, 36) << c.code;
        EXPECT_EQ(ReadRequest(packet).type, c.request);
        // The count goes up with the length in steps of 8 bytes: 1 with 28 bytes, 2 with 36 and 3
        // with 44, that is 20 + 8 x count.
        EXPECT_EQ(ReadRequest(packet).count, 2);
        // Starts at a value other than the expected 0, so the check passes only if the packet
        // really holds 0.
        std::int32_t offset = -1;
        std::memcpy(&offset, packet.data() + 28, sizeof offset);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(region->GetSpecialAverage(), c.special);
        EXPECT_EQ(region->GetMode(), CCutStockTrend::kModePriceVolume);
    }
}

// Here each request goes into the list and the returned packet stays empty, so a caller must pass
// a list to get anything.
TEST_F(StockTrendTest, TheMultiDayViewAsksForEachMissingDayAndReturnsNoPacket) {
    auto region = Region(CCutStockTrend::kStyleMultiDay);
    const CStockInfo* stock = nullptr;
    // A non-zero start shows that BuildRequest writes the size even when it returns no packet.
    int size = 5;
    std::vector<std::string> packets;
    EXPECT_TRUE(region->BuildRequest(stock, 3, size, 0, &packets).empty());
    EXPECT_EQ(size, 0);
    ASSERT_EQ(packets.size(), static_cast<std::size_t>(region->GetExtraDays()));
    for (std::size_t i = 0; i < packets.size(); ++i) {
        ASSERT_EQ(packets[i].size(), 40u);
        std::int32_t offset = 0;
        std::memcpy(&offset, packets[i].data() + 28, sizeof offset);
        // Offsets count back from the current day: the first packet asks for -1, the second for
        // -2, and so on.
        EXPECT_EQ(offset, -static_cast<std::int32_t>(i + 1));
    }
    packets.clear();
    EXPECT_TRUE(region->BuildRequest(stock, 3, size, 0, nullptr).empty()) << "without lists nothing is built";
}

TEST_F(StockTrendTest, TheEtfViewAsksForBothLineSets) {
    // The page's word is set before the region is made, since that is when the region takes its
    // mode from it.
    view_.GetPageInfo()->secondWord = CCutStockTrend::kModeEtfLines;
    auto region = Region();
    ASSERT_EQ(region->GetMode(), CCutStockTrend::kModeEtfLines);
    region->GetLineSetA().AddKeys({2, 7});
    const CStockInfo* stock = nullptr;
    int size = 0;
    std::vector<std::string> packets;
    const std::string packet = region->BuildRequest(stock, 1, size, 0, &packets);

    // Set A holds 0, 26, 2 and 7: sized for 6 items, 3 units of 8 bytes.
    ASSERT_EQ(size, 44);
    EXPECT_EQ(ReadRequest(packet).type, kPacketEtfLinesA);
    EXPECT_EQ(ReadRequest(packet).count, 3);
    plat::ByteReader items(std::string_view(packet).substr(28));
    // The leading word counts the words after it: one word of 1 and the four keys make 5.
    EXPECT_EQ(items.U16(), 5);
    // Initialisers in braces are evaluated left to right, so these reads follow packet order. As
    // plain function arguments they could run in any order.
    EXPECT_EQ((std::vector<WORD>{items.U16(), items.U16(), items.U16(), items.U16(), items.U16()}),
              (std::vector<WORD>{1, 0, 26, 2, 7}));

    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 44u);
    EXPECT_EQ(ReadRequest(packets[0]).type, kPacketEtfLinesB);
    plat::ByteReader params(std::string_view(packets[0]).substr(28));
    // Set B has no leading 1: the four counted words are its keys 0 and 26 and two words of
    // 0xFFFF. The packet is still 44 bytes long, so its length does not tell how many words are in
    // use.
    EXPECT_EQ(params.U16(), 4);
    EXPECT_EQ((std::vector<WORD>{params.U16(), params.U16(), params.U16(), params.U16()}),
              (std::vector<WORD>{0, 26, 0xFFFF, 0xFFFF}));
}

// Page code 49 is taken as it is, while 53 falls back to 48. A futures stock turns 48 into 51, and
// a small panel stays at 48 whatever the page says.
TEST_F(StockTrendTest, TheModeComesFromThePageExceptForFuturesAndPanels) {
    struct Case {
        std::uint32_t pageCode;
        DWORD style;
        WORD type;
        const char* code;
        int mode;
    };
    commtest::MarketBuilder(0x4100, 20240503).SubMarket("期货", 0, {{"CU01", "沪铜", 6000}}).Register();
    for (const Case c : {Case{49, CCutStockTrend::kStyleFullPage, kShares, "600000", 49},
                         Case{53, CCutStockTrend::kStyleFullPage, kShares, "600000", 48},
                         Case{48, CCutStockTrend::kStyleFullPage, 0x4100, "CU01", 51},
                         Case{49, CCutStockTrend::kStyleSmallPanel, kShares, "600000", 48}}) {
        view_.GetPageInfo()->secondWord = c.pageCode;
        auto region = Region(c.style, Stock(c.type, c.code));
        EXPECT_EQ(region->GetMode(), c.mode) << c.code << " " << c.pageCode;
    }
    EXPECT_EQ(PageFlagByte(*view_.GetPageInfo(), 0), 49) << "the futures page was told its mode";
}

// When the surplus is a whole number of 8-byte items, the start is found by counting back from the
// packet's end; otherwise the fixed offset is used. Both paths must give the same prices.
TEST_F(StockTrendTest, MinuteItemsAreReadFromTheEndOfALongerAnswer) {
    auto region = Region();
    // Eight bytes more than the items need: they are the last 16 bytes.
    Deliver(*region, MinuteAnswer(*region, 1010, {{1010, 100}, {1020, 300}}, 8));
    EXPECT_EQ(Prices(*region, 2), (std::vector<std::int32_t>{1010, 1020}));

    // Seven more: not a whole item, so they start at 156.
    auto other = Region();
    std::string packet = MinuteAnswer(*other, 1010, {{1010, 100}, {1020, 300}});
    // The filler is not zero, so reading from the end here would shift the items and spoil the
    // prices.
    packet.append(7, '\x01');
    Deliver(*other, packet);
    EXPECT_EQ(Prices(*other, 2), (std::vector<std::int32_t>{1010, 1020}));
    EXPECT_EQ(Series(other->GetVolumes(), 2), (std::vector<std::int32_t>{100, 200}));
}

// Slot volumes are differences of the cumulative volume, and the average is the summed amount over
// that volume, rounded: 407000 / 400 = 1017.5 becomes 1018.
TEST_F(StockTrendTest, VolumesAveragesAndRatiosFollowTheCumulativeVolume) {
    auto region = Region();
    // The third minute corrects the volume down: no volume, no change.
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1030, 300}, {1020, 250}, {1010, 400}}));
    EXPECT_EQ(region->GetReceivedCount(), 4);
    // The fourth minute is measured against the highest volume so far, 300, and not the corrected
    // 250: 400 - 300 = 100. Using 250 would count 50 shares twice.
    EXPECT_EQ(Series(region->GetVolumes(), 4), (std::vector<std::int32_t>{100, 200, 0, 100}));
    // Amounts: 100 x 1000, 200 x 1030, 0, 100 x 1010 over 100, 300, 300, 400.
    EXPECT_EQ(Series(region->GetAverages(), 4), (std::vector<std::int32_t>{1000, 1020, 1020, 1018}));
    EXPECT_EQ(region->GetBars()[1].close, 1030);
    EXPECT_EQ(region->GetBars()[1].volume, 200u);
}

TEST_F(StockTrendTest, TheVolumeRatioIsInHundredthsAsTheQuotePanelsShowIt) {
    // A five-day average of 240 hands a day: 100 shares a minute is the
    // usual pace, ratio 1.00; the third minute brings the day to twice it.
    const StockCode code = commtest::MakeCode(kShares, "600000");
    // Written to the registered record before the region is made from it.
    FindStockByCode(&code, FALSE)->extraValue = 240;
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1000, 200}, {1000, 600}}));
    // Average pace so far against the usual 100 a minute: 200 / 2 gives 1.00, and 600 / 3 gives
    // 2.00, stored as 200.
    EXPECT_EQ(Series(region->GetVolumeRatios(), 3), (std::vector<std::int32_t>{100, 100, 200}));
}

TEST_F(StockTrendTest, ANewPriceScaleRepaintsTheAxisLabelsBesideTheLines) {
    auto region = Region();
    // The figures need a layout first; the rectangles compared below come from it.
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1010, 200}}));
    const CDrawTStockTrend& price = *region->GetPriceFigure();
    const CRect lines = price.GetPainter()->GetDrawArea();
    // Were the two rectangles equal, the last check could not tell a full repaint from one of the
    // lines alone.
    ASSERT_NE(lines, price.GetRect()) << "the labels need margins of their own";
    // The same previous close with a wider day: only the value per row
    // changes, and every label with it.
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1100, 200}}));
    EXPECT_EQ(price.GetUpdateRect(), price.GetRect());
}

// While the cumulative volume is still 0, the prices in the answer (990, 0 and 1005) are all
// replaced by the reference price, and so are the averages.
TEST_F(StockTrendTest, BeforeTheFirstTradeAStockShowsTheReferencePrice) {
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{990, 0}, {0, 0}, {1005, 0}}));
    EXPECT_EQ(Prices(*region, 3), (std::vector<std::int32_t>{1000, 1000, 1000}));
    EXPECT_EQ(Series(region->GetAverages(), 3), (std::vector<std::int32_t>{1000, 1000, 1000}));
}

TEST_F(StockTrendTest, ADayAnswerFillsAPanelWithItsDateAndTheMainIndexesSpecialAverage) {
    auto region = Region(CCutStockTrend::kStyleSmallPanel, Stock(kIndexes, "1A0001"));
    const CStockInfo* stock = nullptr;
    int size = 0;
    // Building the request is what readies the region for this answer, as the assertion on the
    // special average confirms before anything is delivered.
    region->BuildRequest(stock, 1, size, 0, nullptr);
    ASSERT_EQ(region->GetSpecialAverage(), 1);

    PacketWriter out(AnswerHeader(*region, kPacketAverageTrendDay, 0));
    TrendDayRecord day;
    day.date = 20240502;
    day.previousClose = 300001;
    // The header is given a count of 0; the number of points is stated here.
    day.minuteCount = 2;
    out.Put(trendlayout::kDayRecordAt, day);
    out.Put(trendlayout::kDaySnapshotAt + TrendDayRecord::kReferencePriceAt, std::int32_t{301000});
    out.Records<TrendDayPoint>(std::vector<TrendDayPoint>{{301000, 10u, 10.0f, {}}, {302000, 30u, 20.0f, {}}});
    Deliver(*region, out.Take());

    EXPECT_EQ(region->GetReceivedCount(), 2);
    const std::int32_t date = region->GetToday().day.date;  // packed: copied, never bound
    EXPECT_EQ(date, 20240502);
    EXPECT_EQ(region->GetDayCaption(), CString("2024/05/02 四"));
    EXPECT_EQ(region->GetPreviousClose(), 300001);
    EXPECT_EQ(Prices(*region, 2), (std::vector<std::int32_t>{301000, 302000}));
    // The averages match the previous close raised by the point's third field in ten-thousandths:
    // 300001 x 1.001 = 300301 and 300001 x 1.002 = 300601. The volumes below are differences
    // again: 10, then 30 - 10.
    EXPECT_EQ(Series(region->GetAverages(), 2), (std::vector<std::int32_t>{300301, 300601}));
    EXPECT_EQ(Series(region->GetVolumes(), 2), (std::vector<std::int32_t>{10, 20}));
}

// The first two trades share minute 0 yet get a slot each, so the slot count is the number of
// trades. Minute 61 after 09:30 is 10:31, and cumulative volumes 5, 9 and 12 give 5, 4 and 3.
TEST_F(StockTrendTest, ATickAnswerTakesOneSlotPerTradeAndLabelsItsMinute) {
    auto region = Region(CCutStockTrend::kStyleTick);
    Deliver(*region, TickAnswer(*region, 1000, {{0, 1001, 5u}, {0, 1002, 9u}, {61, 999, 12u}}));
    EXPECT_EQ(region->GetSlotCount(), 3);
    EXPECT_EQ(Series(region->GetVolumes(), 3), (std::vector<std::int32_t>{5, 4, 3}));
    EXPECT_EQ(region->FormatTimeLabel(2, 1), CString("05/03-10:31"));
}

TEST_F(StockTrendTest, CountsBeyondThePacketOrTheDayAreCut) {
    auto region = Region();
    // The count claims 50 items; the packet holds 2.
    Deliver(*region, MinuteAnswer(*region, 1000, {{1010, 100}, {1020, 300}}, 0, 50));
    EXPECT_EQ(region->GetReceivedCount(), 2);

    // A negative count must store nothing, even though the packet does hold an item.
    auto negative = Region();
    Deliver(*negative, MinuteAnswer(*negative, 1000, {{1010, 100}}, 0, -5));
    EXPECT_EQ(negative->GetReceivedCount(), 0);
}

TEST_F(StockTrendTest, AnswersForAnotherKeyStockOrRequestAreIgnored) {
    auto region = Region();
    auto other = Region(CCutStockTrend::kStyleFullPage, Stock(kShares, "600001"));
    // This answer carries the other region's key and stock, so it must not reach the first one.
    Deliver(*region, MinuteAnswer(*other, 1000, {{1010, 100}}));
    PacketWriter stale;
    stale.Bytes(MinuteAnswer(*region, 1000, {{1010, 100}}));
    RequestHeader header = stale.Header();
    // The cast wraps 255 + 1 to 0, so the index differs from the current one in each case. Key and
    // stock stay right, leaving the index as the sole mismatch.
    header.requestIndex = static_cast<BYTE>(GetCurrentRequestIndex() + 1);
    stale.SetHeader(header);
    Deliver(*region, stale.Take());
    EXPECT_EQ(region->GetReceivedCount(), 0);
}

// A zero means no new value. The zero after 70 repeats 70, and the two leading zeros, with nothing
// before them, take the first value that follows.
TEST_F(StockTrendTest, OpenInterestCarriesForwardAndBackFillsTheSpecialFutures) {
    commtest::MarketBuilder(0x5900, 20240503)
        .SubMarket("期指", 0, {{"IF01", "期指当月", 3000}})
        .Periods({{570, 690}, {780, 900}}, 240)
        .Register();
    auto region = Region(CCutStockTrend::kStyleFullPage, Stock(0x5900, "IF01"));
    PacketWriter out(AnswerHeader(*region, kPacketOpenInterest, 5));
    out.Records<std::int32_t>(std::vector<std::int32_t>{0, 0, 70, 0, 80});
    Deliver(*region, out.Take());
    EXPECT_EQ(region->GetReceivedCount(), 5);
    EXPECT_EQ(Series(region->GetOpenInterest(), 5), (std::vector<std::int32_t>{70, 70, 70, 70, 80}));
    // Only the first five values are compared, as many as the answer held.
    const std::vector<std::int32_t>& drawn = region->GetOpenInterestFigure()->GetValues();
    EXPECT_EQ(std::vector<std::int32_t>(drawn.begin(), drawn.begin() + 5), (std::vector<std::int32_t>{70, 70, 70, 70, 80}))
        << "the figure takes the answer";
}

TEST_F(StockTrendTest, TheLineKeysOfTheEtfViewAreStored) {
    auto region = Region();
    region->GetLineSetA().AddKeys({2, 12});
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        region->Serialize(store);
        // The storing archive is closed before the file is rewound, so the loading archive starts
        // on complete data.
        store.Close();
    }
    file.Seek(0, CFile::begin);
    CArchive load(&file, CArchive::load);
    CCutStockTrend loaded;
    loaded.Serialize(load);
    std::vector<WORD> keys(8);
    // Trimmed to the number of keys GetKeys reports. Key 0 is not among them although set A holds
    // it, so the price line is checked separately.
    keys.resize(static_cast<std::size_t>(loaded.GetLineSetA().GetKeys(keys.data(), 8)));
    EXPECT_EQ(keys, (std::vector<WORD>{26, 2, 12}));
    EXPECT_NE(loaded.GetLineSetA().GetLine(CTrendLineSet::kLinePrice), nullptr);
}

// With format 2 the label is the slot number itself and needs no data. Format 1 needs the time of
// a trade, so a slot without one gives an empty label.
TEST_F(StockTrendTest, TickLabelsCountTheTradesOnTheAxis) {
    auto region = Region(CCutStockTrend::kStyleTick);
    EXPECT_EQ(region->FormatTimeLabel(0, 2), CString("0"));
    EXPECT_EQ(region->FormatTimeLabel(17, 2), CString("17"));
    EXPECT_EQ(region->FormatTimeLabel(17, 1), CString()) << "no trade received at slot 17";
}

TEST_F(StockTrendTest, SmallPanelsLabelTheirMinutesByClockTime) {
    auto region = Region(CCutStockTrend::kStyleSmallPanel);
    EXPECT_EQ(region->FormatTimeLabel(0, 1), CString("09:30"));
    // Slot 120 is still the end of the morning: 09:30 plus 120 minutes.
    EXPECT_EQ(region->FormatTimeLabel(120, 0), CString("11:30"));
    // No answer has come yet, but the caption already has a date; a day answer replaces it with
    // its own.
    EXPECT_EQ(region->GetDayCaption(), CString("2024/05/03 五"));
}

}  // namespace
