/*
 * Exercises the status bar's index ticker and its breadth gauge against three small market tables.
 * The tests copy stock records from those tables into the ticker's row and slot entries, push
 * quotes through UpdateTickerEntry and compare the resulting cell texts, then go on to rotation,
 * saved settings, drawing and hit testing. The tables are shared through a global registry, so the
 * fixture registers them before a test body runs and destroys them afterwards. The breadth test
 * leaves the ticker out and feeds MarketBreadth packets put together by TickerAnswer.
 */
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/PacketReader.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "shell/MarketBreadth.h"
#include "shell/StatusIndexData.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/ui/UiTest.h"

namespace shelltest {
namespace {

const StockCode kShanghai = TickerCode(0x1100, "1A0001");
const StockCode kShenzhen = TickerCode(0x1200, "2A01");
const StockCode kShare = TickerCode(0x1101, "600000");
const StockCode kForex = TickerCode(0x8100, "USDHKD");

class StatusTickerTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Prices are whole numbers to be divided by the market's unit: with 1000, the index closed
        // at 3000000 / 1000 = 3000.00 and the share at 10.00. The currency pair below has the unit
        // 10000, so 78123 stands for 7.8123.
        AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}, {0x1101, "600000", "浦发银行", 10000}});
        AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
        AddTickerMarket(0x8100, 10000, {{0x8100, "USDHKD", "", 78123}});
    }
    void TearDown() override {
        // The tables are registered globally and would outlive the test; the next SetUp registers
        // the same three market types again.
        DestroyAllMarketTables();
        UiTest::TearDown();
    }
    // The slot's name, price, change, percentage and amount texts.
    static std::vector<std::string> SlotTexts(const StatusIndexData& data, int slot) {
        std::vector<std::string> texts;
        // The cells form one flat array, slot after slot, so a slot's texts begin at slot *
        // kCellsPerSlot.
        for (int i = 0; i < StatusIndexData::kCellsPerSlot; ++i)
            texts.emplace_back(data.Cells()[static_cast<std::size_t>(slot * StatusIndexData::kCellsPerSlot + i)].text);
        return texts;
    }
    static void Place(StatusIndexData& data, int row, int slot, const StockCode& code) {
        // The lookup's result goes straight into Copy, so the code has to be one that SetUp
        // registered. Writing to the entry leaves the cells alone; they change on a later update,
        // build or rotation.
        data.Entry(row, slot).record.Copy(FindStockByCode(&code, FALSE));
    }
};

// The sign in front comes from comparing the price with the previous close: 3030000 against
// 3000000 is 30000 more, hence +30.00 and +1.00%, while 9500 against 10000 gives -0.50 and -5.00%.
// A price of 0 counts as unchanged, not as a fall of the whole close. The same amount of 1e8 is
// divided by 1e6 for the index, giving 100.00亿, and by 1e4 for the share, giving 10000.00万.
TEST_F(StatusTickerTest, QuotesBecomeTickerTextsWithTheirDirectionDecimalsAndUnits) {
    const struct {
        const char* what;
        StockCode code;
        int price;
        float amount;
        std::vector<std::string> texts;
    } cases[] = {
        {"a rising index in 亿", kShanghai, 3030000, 1e8F, {" 上证指数", "+3030.00 ", "+30.00", "+1.00%", " 100.00亿"}},
        {"no trade", kShanghai, 0, 0, {" 上证指数", "=0.00 ", "=0.00", "=100.00%", " 0.00亿"}},
        {"a falling share in 万", kShare, 9500, 1e8F, {" 浦发银行", "-9.50 ", "-0.50", "-5.00%", " 10000.00万"}},
        {"foreign exchange with four decimals", kForex, 78123, 5, {" USDHKD", "=7.8123 ", "=0.00", "=－", " "}},
    };
    for (const auto& c : cases) {
        StatusIndexData data;
        Place(data, 0, 1, c.code);
        int calls = 0;
        data.SetChangeListener([&] { ++calls; });
        int quote[6] = {c.price, 0, 0, 0, 0, 0};
        // The third int of a quote carries the bit pattern of a float. Copying the bytes keeps
        // that pattern, where an assignment would convert the number to an int.
        std::memcpy(&quote[2], &c.amount, sizeof c.amount);
        data.UpdateTickerEntry(&c.code, quote);
        EXPECT_EQ(SlotTexts(data, 1), c.texts) << c.what;
        // One push rewrites several cells but notifies the listener once.
        EXPECT_EQ(calls, 1) << c.what;
    }
}

TEST_F(StatusTickerTest, AQuoteReachesEveryEntryOfItsIndexButOnlyTheSlotsShowingIt) {
    StatusIndexData data;
    Place(data, 0, 1, kShenzhen);
    Place(data, 0, 3, kShenzhen);
    Place(data, 0, 0, kShanghai);
    // Row 0 is the one on show, so this entry competes with the Shanghai index for slot 0 and must
    // lose.
    Place(data, 1, 0, kShenzhen);
    const int quote[6] = {10100000, 0, 0, 0, 0, 0};
    data.UpdateTickerEntry(&kShenzhen, quote);
    EXPECT_EQ(SlotTexts(data, 1)[1], "+10100.00 ");
    EXPECT_EQ(SlotTexts(data, 3)[1], "+10100.00 ") << "the same index in a second slot";
    EXPECT_EQ(SlotTexts(data, 0)[0], " 上证指数") << "row 1 is not shown";
    // The hidden entry still stores the quote, which is what the rotation formats once its row
    // comes up.
    EXPECT_EQ(data.Entry(1, 0).quote[0], 10100000);
}

TEST_F(StatusTickerTest, UnknownOrUnplacedCodesChangeNothing) {
    StatusIndexData data;
    Place(data, 0, 0, kShanghai);
    const StockCode unknown = TickerCode(0x1100, "999999");
    const int quote[6] = {100, 0, 0, 0, 0, 0};
    // Two different misses: the first code is in no market table, the second has a record but
    // stands in no entry of this ticker.
    for (const StockCode* code : {&unknown, &kShenzhen}) data.UpdateTickerEntry(code, quote);
    EXPECT_EQ(data.Entry(0, 0).quote[0], 0);
    EXPECT_EQ(SlotTexts(data, 0)[1], "     —") << "the cells are made blank on first use";
}

TEST_F(StatusTickerTest, TheRotationShowsEachRowsIndexesWithTheirStoredQuotesAndWraps) {
    StatusIndexData data;
    Place(data, 0, 0, kShanghai);
    Place(data, 1, 0, kShenzhen);
    const int shanghai[6] = {3030000, 0, 0, 0, 0, 0};
    const int shenzhen[6] = {9900000, 0, 0, 0, 0, 0};
    // Both quotes arrive while row 0 is on show, so the Shenzhen texts checked further down can
    // only come from the quote stored in row 1.
    data.UpdateTickerEntry(&kShanghai, shanghai);
    data.UpdateTickerEntry(&kShenzhen, shenzhen);

    data.AdvanceRotation(0);
    EXPECT_EQ(SlotTexts(data, 0)[1], "+3030.00 ");
    // An argument of -1 steps to the following row, whereas 0 or more names the row to show.
    data.AdvanceRotation(-1);
    EXPECT_EQ(data.CurrentRow(), 1);
    EXPECT_EQ(SlotTexts(data, 0)[0], " 深证成指");
    EXPECT_EQ(SlotTexts(data, 0)[1], "-9900.00 ");
    // Row 5 steps round to 0, and a current row that is already out of range also lands on 0
    // instead of moving from -3 to -2.
    for (int from : {5, -3}) {
        data.SetCurrentRow(from);
        data.AdvanceRotation(-1);
        EXPECT_EQ(data.CurrentRow(), 0) << "from " << from;
        EXPECT_EQ(SlotTexts(data, 0)[0], " 上证指数");
    }
}

// A row without an index in a slot leaves the slot showing the nearest
// row above it: each push of that index still reaches the status bar
// while the rotation passes the empty rows.
TEST_F(StatusTickerTest, ASlotKeepsShowingItsIndexsQuotesWhileTheRotationPassesRowsWithoutOne) {
    StatusIndexData data;
    Place(data, 0, 0, kShanghai);
    Place(data, 0, 1, kShenzhen);
    Place(data, 2, 0, kShenzhen);
    const struct {
        int row;
        std::string slot0;
        std::string slot1;
    } cases[] = {
        {1, "+3030.00 ", "+10100.00 "},  // slot 0 shows row 0, slot 1 row 0
        {2, "+10100.00 ", "+10100.00 "},  // slot 0 shows row 2, slot 1 row 0
        {5, "+10100.00 ", "+10100.00 "},  // both fall back past the empty rows
    };
    // The same ticker runs through the cases in order. At row 5 slot 0 looks upwards past rows 4
    // and 3 and finds Shenzhen in row 2, while slot 1 has to go up to row 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        data.AdvanceRotation(c.row);
        const int shanghai[6] = {3030000, 0, 0, 0, 0, 0};
        const int shenzhen[6] = {10100000, 0, 0, 0, 0, 0};
        // Both indexes are pushed after the move, so the update itself must work out which row a
        // slot is showing; comparing with the current row alone would miss the slots that fall
        // back.
        data.UpdateTickerEntry(&kShanghai, shanghai);
        data.UpdateTickerEntry(&kShenzhen, shenzhen);
        EXPECT_EQ(SlotTexts(data, 0)[1], c.slot0);
        EXPECT_EQ(SlotTexts(data, 1)[1], c.slot1);
    }
}

TEST_F(StatusTickerTest, AQuoteBeforeAnyRequestFindsTheDefaultIndexes) {
    StatusIndexData data;
    const int quote[6] = {3030000, 0, 0, 0, 0, 0};
    // Nothing has been placed or requested yet, so the update has to fill in the default indexes
    // before it looks for the code.
    data.UpdateTickerEntry(&kShanghai, quote);
    EXPECT_EQ(SlotTexts(data, 0)[1], "+3030.00 ");
    EXPECT_EQ(data.Entry(0, 1).record.code, kShenzhen);
}

TEST_F(StatusTickerTest, RequestsStartFromTheDefaultIndexesAndListEveryPlacedEntry) {
    StatusIndexData data;
    std::vector<StockCode> codes;
    EXPECT_EQ(data.CollectRequestEntries(codes), 3) << "index 16 has no record here, so slot 3 stays empty";
    // Shenzhen is listed twice because the list follows the entries and does not merge equal
    // codes.
    EXPECT_EQ(codes, (std::vector<StockCode>{kShanghai, kShenzhen, kShenzhen}));
    Place(data, 4, 2, kShare);
    codes.clear();
    // The second request adds the new entry to the defaults already there; it does not fill them
    // in afresh over what was placed.
    EXPECT_EQ(data.CollectRequestEntries(codes), 4);
    EXPECT_EQ(codes.back(), kShare);
}

TEST_F(StatusTickerTest, SettingsSurviveInTheirFileAndTheProfileAndADamagedFileIsDeleted) {
    plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(&profile);
    {
        // The blocks give each ticker a lifetime of its own, so what a later one reports was read
        // back from storage and not left in memory.
        StatusIndexData data;
        EXPECT_EQ(data.RotationInterval(), 5000);
        EXPECT_TRUE(data.IsShown(0));
        Place(data, 5, 3, kShare);
        data.SetRotationInterval(8000);
        data.SetShown(2, TRUE);
        EXPECT_TRUE(data.Save());
    }
    const CString path = StatusIndexData::SettingsPath();
    const std::string bytes = *plat::ReadFileContents(path.GetString());
    // The last four of these bytes are the interval, low byte first: 8000 is 0x1F40, stored as 40
    // 1F 00 00. The length is given explicitly because the string would otherwise end at its first
    // zero byte.
    EXPECT_EQ(bytes.substr(0, 20), std::string("\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\x40\x1F\0\0", 20));
    {
        StatusIndexData data;
        EXPECT_EQ(data.RotationInterval(), 8000);
        EXPECT_EQ(data.Entry(5, 3).record.code, kShare);
        EXPECT_EQ(data.Entry(5, 3).record.GetName(), "浦发银行");
        EXPECT_TRUE(data.IsShown(2));
        EXPECT_FALSE(data.IsShown(1));
    }
    // Thirty bytes still include the interval at offset 16, so getting 5000 below proves that a
    // short file is dropped whole and not used as far as it goes.
    ASSERT_TRUE(plat::ReplaceFileContents(path.GetString(), bytes.substr(0, 30)));
    {
        StatusIndexData data;
        EXPECT_EQ(data.RotationInterval(), 5000);
        EXPECT_FALSE(plat::ReadFileContents(path.GetString())) << "the damaged file is gone";
    }
    // The profile is a local variable of this test, so the application must let go of the pointer
    // before it is destroyed.
    SetApplicationProfile(nullptr);
}

TEST_F(StatusTickerTest, OnlyTheShownIndexesAreDrawnAndTheirEndsLaidOut) {
    StatusIndexData data;
    for (int slot = 0; slot < StatusIndexData::kSlots; ++slot) Place(data, 0, slot, kShanghai);
    data.BuildCells(0);
    plat::RecordingDC dc(800, 20);
    // The rectangle carries the answer as well: after the call its left is 1 if the end of the
    // fourth group moved and 0 if not. It therefore has to be set again before another draw.
    RECT area{10, 2, 800, 18};
    data.DrawCells(&dc, &area, FALSE);
    EXPECT_EQ(area.left, 1) << "the fourth group's end moved";
    std::vector<std::string> texts;
    for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    // A cell's first character is the sign and is left off here: the blank price has five spaces
    // before its dash in the cell and four when drawn.
    EXPECT_EQ(texts, (std::vector<std::string>{"上证指数", "    —", "   —", "   —"}))
        << "the sign slot is not drawn, nor the percentage, and only the first index is on";
    const short firstEnd = data.GroupEnd(0);
    EXPECT_GT(firstEnd, 10);
    EXPECT_EQ(data.GroupEnd(1), 0);
    // The fourth group is off as well, yet keeps an end, three pixels past the first group's,
    // while the second group's is 0. This is the end whose movement DrawCells reports.
    EXPECT_EQ(data.GroupEnd(3), firstEnd + 3);

    area = RECT{10, 2, 800, 18};
    data.DrawCells(&dc, &area, FALSE);
    EXPECT_EQ(area.left, 0) << "drawn again at the same place";

    EXPECT_EQ(data.HitTestName(&dc, RECT{10, 0, 800, 20}, POINT{5, 10}), 3);
    EXPECT_EQ(data.HitTestName(&dc, RECT{10, 0, 800, 20}, POINT{12, 10}), 0);
    EXPECT_EQ(data.HitTestName(&dc, RECT{10, 0, 800, 20}, POINT{12, 18}), -1) << "below the shrunk area";

    data.SetShown(0, FALSE);
    area = RECT{10, 2, 800, 18};
    data.DrawCells(&dc, &area, FALSE);
    EXPECT_EQ(area.left, 0);
}

TEST_F(StatusTickerTest, TheBreadthGaugeFollowsTheMainIndexesStatistics) {
    MarketBreadth breadth;
    // rising, falling, figure 1, figure 2, figure 3, total
    const auto answer = [](std::array<std::int16_t, 6> shanghai, std::array<std::int16_t, 6> shenzhen) {
        // The share's record comes first, so the gauge has to find the two indexes by their codes
        // and not by their position.
        return TickerAnswer().Record(kShare, 1, 0).Record(kShanghai, 1, 0, shanghai).Record(kShenzhen, 1, 0, shenzhen).Bytes();
    };
    const auto update = [&](const std::string& bytes) {
        return breadth.Update(PacketReader(bytes.data(), static_cast<int>(bytes.size())));
    };
    EXPECT_TRUE(update(answer({500, 300, 1000, 1000, 50, 1000}, {200, 100, 10, 20, 30, 400})));
    EXPECT_EQ(breadth.Of(0).rising, 500);
    EXPECT_EQ(breadth.Of(0).trend.back(), 1) << "figure 2 rose from 0";
    EXPECT_EQ(breadth.Of(1).trend.back(), 5) << "figure 1 below figure 2 and figure 3 rose";
    // Changed counts of rising, falling and total stocks do not make an answer new; the three
    // figures between them decide. An answer without news is not stored either, so rising stays
    // 500 and not 9.
    EXPECT_FALSE(update(answer({9, 9, 1000, 1000, 50, 9}, {9, 9, 10, 20, 30, 9}))) << "no figure moved";
    EXPECT_EQ(breadth.Of(0).rising, 500);

    EXPECT_TRUE(update(answer({500, 300, 1000, 990, 50, 1000}, {200, 100, 10, 20, 20, 400})));
    EXPECT_EQ(breadth.Of(0).trend.back(), 2) << "figure 2 fell while figure 1 is not below it";
    EXPECT_EQ(breadth.Of(0).previousFigure2, 1000);
    // Shenzhen's figure 1 is still below figure 2, 10 against 20, but figure 3 fell from 30 to 20,
    // which turns the earlier 5 into 4.
    EXPECT_EQ(breadth.Of(1).trend.back(), 4);
    EXPECT_EQ(breadth.Of(1).trend.front(), 3);

    // Shanghai's figures do differ from the stored ones here, so the refusal comes from the
    // missing second index.
    const std::string withoutShenzhen = TickerAnswer().Record(kShanghai, 1, 0, {1, 1, 1, 1, 1, 1}).Bytes();
    EXPECT_FALSE(update(withoutShenzhen));
    const std::string cut = answer({1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1});
    EXPECT_FALSE(update(cut.substr(0, cut.size() - 1))) << "a count beyond the packet reads nothing";

    // The gauge draws the last accepted answer. Had one of the two refused ones been stored, 1
    // rising of 1 would paint the whole bar red.
    plat::RecordingDC dc(140, 20);
    breadth.Draw(&dc, RECT{0, 2, 125, 20});
    // Shanghai: 54 pixels from x = 4, 500 of 1000 rising, 200 unchanged.
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(255, 0, 0));
    // Half of 54 pixels is 27, so red covers x = 4 to 30 and the unchanged part starts at 31. The
    // 300 falling stocks take the right end, whose last pixel is x = 57.
    EXPECT_EQ(dc.GetPixel(4 + 27, 3), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(4 + 53, 3), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(2, 3), RGB(0, 0, 0)) << "the frame";
}

}  // namespace
}  // namespace shelltest
