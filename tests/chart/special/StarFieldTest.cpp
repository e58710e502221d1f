/*
 * Follows quotes through a CCutStarField region, from its request to the stars on the plot and on
 * to tips, choices, commands and the export. BuildRequests yields a packet, AnswerTo turns that
 * packet's header into an answer, and Deliver hands it to the region; pushes take the same way in
 * but move stars that exist already. The axes come from the profile, so SetAxes has to run before
 * the region is opened. Stars point to stocks in the global market tables, which ties the lifetime
 * of the region to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/RegionKindApi.h"
#include "chart/figure/CDrawHint.h"
#include "chart/special/CCutStarField.h"
#include "chart/special/CDrawTStarField.h"
#include "chart/special/StarCodeIndex.h"
#include "chart/special/StarFieldRequest.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "formula/CZelMainLink.h"
#include "platform/afx/CWinApp.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/support/ui/UiTest.h"

namespace startest {
namespace {

constexpr WORD kStarMarket = 0x1100;
constexpr WORD kStarShares = 0x1101;
// Stored prices divided by this give the shown ones: 10000 is 10.00.
constexpr int kStarPriceUnit = 1000;

struct StarShare {
    const char* code;
    const char* name;
    // The stored price that changes are measured from: 10500 against 10000 is +5 %.
    std::int32_t reference;
};

// Four shares at 10.00, 20.00, 5.00 and 10.00.
constexpr StarShare kStarShares4[] = {
    {"600000", "甲", 10000}, {"600001", "乙", 20000}, {"600002", "丙", 5000}, {"600003", "丁", 10000}};

// The type can be replaced to get a code of another market, or the same code under a different
// key.
StockCode ShareCode(const char* code, WORD type = kStarShares) {
    StockCode result;
    result.marketType = type;
    result.SetCode(code);
    return result;
}

// One masked record of an answer asking for the last price only.
struct PriceRecord {
    StockCode code;
    std::int32_t price;
};
// Records are sent as raw bytes and their length is counted with sizeof, so padding would shift
// every record after the first.
static_assert(sizeof(PriceRecord) == sizeof(StockCode) + sizeof(std::int32_t));

// A push of quote records (kPacketCodeList): the header with the count,
// the records; a large-order push is keyed with its type.
std::string QuotePush(std::int16_t count, std::int16_t option, const std::string& records, DWORD key = 0) {
    // The count goes into the header as given and isn't checked against the records, which lets a
    // test announce more than it sends.
    RequestHeader header = testsupport::HeaderOf(kPacketCodeList, count);
    header.option = option;
    header.key = key;
    PacketWriter push(header);
    push.Bytes(records);
    return push.Take();
}

class StarFieldTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The tests write the axis choices through this application object and the region picks
        // them up from its profile, so the name is set before either happens.
        app_.m_pszProfileName = "C:\\JolenStar\\StarField.ini";
        window_ = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600});
        view_ = std::make_unique<charttest::RecordingView>(window_);
        view_->SetMainData(&main_);
    }
    void TearDown() override {
        // The region goes first because its stars hold pointers to stocks that the tables own.
        region_.reset();
        DestroyAllMarketTables();
        // The key state outlasts a test; a Shift still held would change the cursor step in the
        // next one.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        UiTest::TearDown();
    }

    void RegisterShares(std::span<const StarShare> shares) {
        std::vector<commtest::StockEntry> entries;
        for (const StarShare& share : shares) entries.push_back({share.code, share.name, share.reference});
        commtest::MarketBuilder(kStarMarket).SubMarket("A股", 1, entries).PriceUnit(kStarPriceUnit).Decimals(2).Register();
    }
    // Needs RegisterShares first: the table found is used without a check.
    CStockInfo* Share(int i) { return FindMarketTable(kStarMarket)->GetStock(i); }

    // The axes, written before the region reads them.
    void SetAxes(int x, int y) {
        app_.WriteProfileInt("星空图X", "Current", x);
        app_.WriteProfileInt("星空图Y", "Current", y);
    }
    PageInfo MarketPage(WORD type = kStarShares) {
        PageInfo page{};
        page.pageWord = 114;
        // The 0x100 part stands for a whole market. Other tests put 0x200 there for a block and
        // 0x300 for a list of codes.
        page.secondWord = 0x8100;
        page.stockCode = ShareCode("600000", type);
        return page;
    }
    // The region of the market page for the first share: the view makes
    // it without a stock, as a page that needs none.
    CCutStarField& Open(PageInfo page) {
        // Opening again replaces the region, so references to the old one or to its figure end
        // here.
        region_ = std::make_unique<CCutStarField>();
        region_->SetUpRegion({.rect = CRect(0, 0, 600, 400), .view = view_.get(), .stock = nullptr});
        region_->SetPageInfo(page);
        region_->SetRect(CRect(0, 0, 600, 400), view_.get());
        return *region_;
    }
    CCutStarField& OpenMarket() { return Open(MarketPage()); }

    // The answer to the region's request with the records.
    std::string Answer(const std::vector<PriceRecord>& records, int cut = 0) {
        // Builds a fresh request each time, so the answer belongs to the region's latest one. That
        // moves the global request index on as a side effect.
        return AnswerTo(region_->BuildRequests(NextRequestIndex(1), nullptr), records, cut);
    }
    static std::string AnswerTo(const std::string& request, const std::vector<PriceRecord>& records, int cut = 0) {
        // The request's first 16 bytes, the masks, the records' length and
        // the records, the last cut bytes left out.
        PacketWriter out(PacketReader(request.data(), static_cast<int>(request.size())).EchoHeader());
        // The mask has to agree with PriceRecord: one bit set, one 4-byte value after each code.
        out.Put(fieldquotelayout::kMask1At, DWORD{0x8});
        out.Put(fieldquotelayout::kMask2At, DWORD{0});
        // The length field and the packet shrink by the same number of bytes, so a cut answer is
        // consistent in itself and just its last record is short.
        out.Put(fieldquotelayout::kLengthAt, static_cast<std::int32_t>(records.size() * sizeof(PriceRecord)) - cut);
        out.Records<PriceRecord>(records);
        std::string packet = out.Take();
        packet.resize(packet.size() - static_cast<std::size_t>(cut));
        return packet;
    }
    void Deliver(const std::string& packet) {
        const CommEvent event = charttest::CompleteAnswer(packet);
        region_->ReceiveAnswer(&event, view_.get());
    }
    // 10.50, 19.00, 5.00 and 11.50: +5 %, -5 %, 0 and +15 %.
    void DeliverPrices() {
        Deliver(Answer({{ShareCode("600000"), 10500},
                        {ShareCode("600001"), 19000},
                        {ShareCode("600002"), 5000},
                        {ShareCode("600003"), 11500}}));
    }
    // A push of real-time records, each of a share at its last price.
    void PushPrices(const std::vector<PriceRecord>& records) {
        std::string bytes;
        for (const PriceRecord& priced : records) bytes += testsupport::QuoteRecordOf(priced.code, priced.price);
        Deliver(QuotePush(static_cast<std::int16_t>(records.size()), 0, bytes));
    }
    std::vector<std::string> StarCodes() const {
        std::vector<std::string> codes;
        // Keeps the region's own order, which is what the sorting test compares.
        for (const StarRecord& star : region_->GetStars()) codes.emplace_back(star.stock->code.GetCode().GetString());
        return codes;
    }
    const StarRecord& StarOf(const char* code) const {
        // The code must have a star, as the position found is used as an index directly.
        return region_->GetStars()[static_cast<std::size_t>(region_->FindStar(ShareCode(code)))];
    }
    // The pixel of values on the figure.
    CPoint PointOf(double x, double y) const {
        // Does the figure's scaling over again: the share of the range becomes the share of the
        // width, with 0.5 added to round. With x from 5 to 19 the value 12 lands at half the
        // width. The y term is taken off the bottom because pixels count downwards.
        const CDrawTStarField& figure = *region_->GetFigure();
        const CRect area = figure.GetStarArea();
        const CDrawTStarField::AxisRanges& r = figure.GetRanges();
        return CPoint(area.left + static_cast<int>((x - r.xMin) / (r.xMax - r.xMin) * area.Width() + 0.5),
                      area.bottom - static_cast<int>((y - r.yMin) / (r.yMax - r.yMin) * area.Height() + 0.5));
    }
    static void HoldShift(bool held) {
        BYTE keys[256] = {};
        // 0x80 is the bit that marks a key as down. The whole state is written, so every other key
        // counts as released.
        keys[VK_SHIFT] = held ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    CWinApp app_;
    HWND window_;
    CZelMainLink main_;
    std::unique_ptr<charttest::RecordingView> view_;
    std::unique_ptr<CCutStarField> region_;
};

TEST_F(StarFieldTest, TheRegionIsMadeForItsKindAndEachStarPicksItsImage) {
    EXPECT_STREQ(RegionClassOf(RegionKind::kStarField), "CCutStarField");
    struct Case {
        std::uint8_t trend;
        bool selected;
        int image;
    };
    // The image is 91 + trend, plus 3 for a selected star: trend 1 selected gives 95. A trend
    // beyond 2 falls back to 91, selected or not.
    const Case cases[] = {{0, false, 91}, {1, false, 92}, {2, false, 93}, {0, true, 94},
                          {1, true, 95},  {2, true, 96},  {5, false, 91}, {5, true, 91}};
    for (const Case& c : cases) {
        StarRecord star;
        star.trend = c.trend;
        star.flags = c.selected ? StarRecord::kSelected : 0;
        EXPECT_EQ(star.GetImageIndex(), c.image) << int(c.trend) << c.selected;
    }
}

TEST(StarCodeIndexTest, FindsEveryCodeAddedPastItsFirstSizeAndKeepsAFirstStar) {
    StarCodeIndex index;
    // An index that was never sized has to answer too.
    EXPECT_EQ(index.Find(ShareCode("600000")), -1);
    index.Reset(2);
    // Far more codes than the index was made for, the empty code among them.
    for (int i = 0; i < 1000; ++i) index.Add(ShareCode(std::to_string(600000 + i).c_str()), i);
    index.Add(StockCode(), 1000);
    // A second star for a code already present; the lookup below still gives 7, not 2000.
    index.Add(ShareCode("600007"), 2000);
    EXPECT_EQ(index.Find(ShareCode("600007")), 7);
    EXPECT_EQ(index.Find(ShareCode("600999")), 999);
    EXPECT_EQ(index.Find(StockCode()), 1000);
    // The market type is part of the key, so the same digits under another type are not found.
    EXPECT_EQ(index.Find(ShareCode("600007", 0x1201)), -1);
    EXPECT_EQ(index.Find(ShareCode("601000")), -1);
    // A reset drops what was added, and an index made for no codes still answers with -1.
    index.Reset(0);
    EXPECT_EQ(index.Find(ShareCode("600007")), -1);
}

TEST_F(StarFieldTest, AnEmptyProfileGetsTheTenFieldsOfEachAxisAndTheDefaultPair) {
    RegisterShares(kStarShares4);
    // A section of two keys is the user's: left as it is.
    app_.WriteProfileInt("星空图Y", "29211", 10067);
    // With two keys present the Y section doesn't count as empty, so the region takes this choice
    // and adds nothing. The X section has no keys and receives its ten fields and the default.
    app_.WriteProfileInt("星空图Y", "Current", 10067);
    OpenMarket();
    EXPECT_EQ(region_->GetXField(), 11157);
    EXPECT_EQ(region_->GetYField(), 10067);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "29190", 0), 11151u);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "29195", 0), 11182u);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "29196", 0), 11182u);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "29199", 0), 11199u);
    // Reading an absent key gives the default 0, which shows the Y section was not filled up.
    EXPECT_EQ(app_.GetProfileInt("星空图Y", "29212", 0), 0u);
    EXPECT_EQ(region_->GetTitle(), "[星空图]");
}

TEST_F(StarFieldTest, TheRequestNamesTheMarketTheBlockOrTheCodesWithTheMasksOfBothFields) {
    RegisterShares(kStarShares4);
    // The two fields need different quote values, so the request's mask has to combine both.
    SetAxes(10057, 10051);
    struct Case {
        std::uint32_t category;
        WORD marketType;
        std::size_t size;
        std::int16_t count;
        WORD kind;
        WORD entries;
    };
    const Case cases[] = {
        {0x100, kStarShares, 44, 3, 0x1101, 0},
        {0x100, 0x1141, 44, 3, 0x1301, 0},
        {0x200, kStarShares, 468, 56, 0x400, 44},
    };
    for (const Case& c : cases) {
        PageInfo page = MarketPage(c.marketType);
        // Both the category and the market type are set before opening, since the region takes its
        // page as a whole.
        page.secondWord = 0x8000 | c.category;
        page.SetText("自选股");
        Open(page);
        std::vector<const CStockInfo*> pushed;
        const std::string packet = region_->BuildRequests(0x42, &pushed);
        ASSERT_EQ(packet.size(), c.size) << c.category;
        const PacketReader request(packet.data(), packet.size());
        EXPECT_EQ(request.Type(), kPacketFieldQuotes);
        EXPECT_EQ(request.RequestIndex(), 0x42);
        EXPECT_EQ(request.Code().GetCode(), "600000");
        EXPECT_EQ(request.Count(), c.count);
        // 涨幅% and 总手 ask for the price and the volume in lots.
        EXPECT_EQ(request.Get<DWORD>(20), 0x4000018u);
        EXPECT_EQ(request.Get<DWORD>(24), 0u);
        EXPECT_EQ(request.Get<WORD>(28), c.kind) << c.category;
        EXPECT_EQ(request.Get<WORD>(30), c.entries) << c.category;
        if (c.category == 0x100) {
            EXPECT_EQ(request.CodeAt(32).marketType, c.marketType);
        } else {
            EXPECT_EQ(request.TextAt(36), "自选股");
        }
        // The region was set up without a stock; the one reported here comes from the code in the
        // page.
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(pushed[0]->code.GetCode(), "600000");
    }
    // A list of codes: each code after the kind and the count.
    StarFieldRequest list;
    list.page = MarketPage();
    list.page.secondWord = 0x8300;
    for (int i = 0; i < 4; ++i) list.codes.push_back(Share(i)->code);
    const std::string packet = list.Build();
    // Each code adds 8 bytes to the 44 of a market request: 44 + 32 = 76. The fourth code then
    // starts at 32 + 24 = 56.
    ASSERT_EQ(packet.size(), 44u + 8 * 4);
    const PacketReader request(packet.data(), packet.size());
    EXPECT_EQ(request.Count(), 1);
    EXPECT_EQ(request.Get<WORD>(28), 0x800);
    EXPECT_EQ(request.Get<WORD>(30), 4);
    EXPECT_EQ(request.CodeAt(32 + 8 * 3).GetCode(), "600003");
}

TEST_F(StarFieldTest, FieldsWithoutQuotesAskNothingAndLeaveNoStars) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    ASSERT_EQ(region_->GetStars().size(), 4u);
    // Two finance fields: stars without quotes, no request.
    app_.WriteProfileInt("星空图X", "29199", 11151);
    // The fields behind two menu keys are rewritten after the region was opened, and the commands
    // below then choose them.
    app_.WriteProfileInt("星空图Y", "29230", 11172);
    region_->OnCommand(29199);
    region_->OnCommand(29230);
    EXPECT_EQ(region_->BuildRequests(NextRequestIndex(1), nullptr), "");
    ASSERT_EQ(region_->GetStars().size(), 4u);
    // With no quotes to compare, every star counts as rising, even 600001, which had fallen from
    // 20.00 to 19.00 in the answer before.
    for (const StarRecord& star : region_->GetStars()) EXPECT_EQ(star.trend, StarRecord::kRising);
}

TEST_F(StarFieldTest, AnAnswerBecomesStarsSortedByXWithTheirTrendsAndTheRegionsStockChosen) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    // A foreign market's record is skipped; the page's stock is chosen.
    Deliver(Answer({{ShareCode("600001"), 19000},
                    {ShareCode("600000"), 10500},
                    {ShareCode("AAPL", 0x5101), 100},
                    {ShareCode("600002"), 5000}}));
    // Sorted by x, the change: -5, 0 and +5. The packet had them in another order, so positions in
    // it say nothing about positions among the stars.
    EXPECT_EQ(StarCodes(), (std::vector<std::string>{"600001", "600002", "600000"}));
    EXPECT_DOUBLE_EQ(StarOf("600000").x, 5.0);
    EXPECT_DOUBLE_EQ(StarOf("600000").y, 10.5);
    EXPECT_EQ(StarOf("600000").trend, StarRecord::kRising);
    EXPECT_EQ(StarOf("600001").trend, StarRecord::kFalling);
    EXPECT_EQ(StarOf("600002").trend, StarRecord::kLevel);
    EXPECT_TRUE(StarOf("600000").IsSelected());
    // The position in sorted order; the chosen share was the second record of the packet.
    EXPECT_EQ(region_->FindSelected(), 2);
}

TEST_F(StarFieldTest, AnAnswerLongerThanItsPacketIsDroppedAndACutRecordEndsTheWalk) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    // The length field says more than the packet holds: the stars stay.
    std::string lying = Answer({{ShareCode("600000"), 9000}});
    // The packet loses two bytes while its length field keeps the old value, so the whole answer
    // is refused and even the price of 9.00 is not taken.
    lying.resize(lying.size() - 2);
    Deliver(lying);
    EXPECT_EQ(region_->GetStars().size(), 4u);
    // The last record lacks two bytes of its price: the others are read.
    Deliver(Answer({{ShareCode("600000"), 9000}, {ShareCode("600001"), 21000}}, 2));
    // Here the length field admits the cut, so the answer is accepted: its one complete record
    // replaces all four earlier stars.
    EXPECT_EQ(StarCodes(), (std::vector<std::string>{"600000"}));
    EXPECT_DOUBLE_EQ(StarOf("600000").y, 9.0);
}

// The offline provider answers first, from local records that may not
// hold the day yet; the right-hand panel then asks for the chosen star,
// which moves the global request index on, and the server's answer to the
// same request comes last: it is taken. An answer to an earlier request
// of the region is not.
TEST_F(StarFieldTest, TheServersAnswerAfterTheOfflineOneIsTakenThoughOtherRequestsWentBetween) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    const std::string earlier = region_->BuildRequests(NextRequestIndex(1), nullptr);
    // Two requests with different indexes; from here on the second is the current one and the
    // first is outdated.
    const std::string request = region_->BuildRequests(NextRequestIndex(1), nullptr);
    Deliver(AnswerTo(request, {{ShareCode("600000"), 0}, {ShareCode("600001"), 0}}));
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 0.0);
    // Moves the global index on as another request on the page would. The region must compare
    // answers with its own last request and not with this counter.
    NextRequestIndex(1);
    Deliver(AnswerTo(request, {{ShareCode("600000"), 10500}, {ShareCode("600001"), 19000}}));
    EXPECT_DOUBLE_EQ(StarOf("600000").y, 10.5);
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 19.0);
    // Taken by mistake, this answer would pull 600001 down to 9.00.
    Deliver(AnswerTo(earlier, {{ShareCode("600000"), 9000}, {ShareCode("600001"), 9000}}));
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 19.0);
}

TEST_F(StarFieldTest, OneStockGivesRangesOfWidthOneAndChangesAreCutToElevenPointOne) {
    RegisterShares(std::span(kStarShares4).first(1));
    SetAxes(10057, 10049);
    OpenMarket();
    Deliver(Answer({{ShareCode("600000"), 10500}}));
    const CDrawTStarField::AxisRanges one = region_->GetFigure()->GetRanges();
    // With one star the smallest and largest values are equal, and scaling would divide by zero.
    // The upper end is therefore set 1 above the lower: 5 to 6 and 10.5 to 11.5.
    EXPECT_DOUBLE_EQ(one.xMin, 5.0);
    EXPECT_DOUBLE_EQ(one.xMax, 6.0);
    EXPECT_DOUBLE_EQ(one.yMin, 10.5);
    EXPECT_DOUBLE_EQ(one.yMax, 11.5);

    DestroyAllMarketTables();
    RegisterShares(kStarShares4);
    SetAxes(10049, 10057);
    OpenMarket();
    DeliverPrices();
    const CDrawTStarField::AxisRanges cut = region_->GetFigure()->GetRanges();
    // The share at +15 % would stretch the change axis to 15; it ends at 11.1 instead. The price
    // axis is not cut and reaches 19.
    EXPECT_DOUBLE_EQ(cut.yMax, 11.1);
    EXPECT_DOUBLE_EQ(cut.yMin, -5.0);
    EXPECT_DOUBLE_EQ(cut.xMax, 19.0);
    EXPECT_DOUBLE_EQ(cut.xMin, 5.0);
}

TEST_F(StarFieldTest, AStarBeyondTheCutIsPickedOnTheEdgeAndTheTipListsTheStarsNearThePoint) {
    RegisterShares(kStarShares4);
    SetAxes(10049, 10057);
    OpenMarket();
    DeliverPrices();
    // 丁 at +15 % stands on the 11.1 edge.
    const CPoint edge = PointOf(11.5, 11.1);
    // Five pixels below the star still picks it, so a click needn't be exact. The choice then
    // reaches the star, the region's stock and the page.
    EXPECT_EQ(region_->GetFigure()->OnLButtonDblClk(0, edge.x, edge.y + 5), 1);
    EXPECT_TRUE(StarOf("600003").IsSelected());
    EXPECT_EQ(region_->GetStockInfo()->code.GetCode(), "600003");
    EXPECT_EQ(view_->GetPageInfo()->stockCode.GetCode(), "600003");

    ChartTip tip;
    region_->GetFigure()->GetTipText(&tip, 0, PointOf(10.5, 5.0));
    EXPECT_EQ(tip.title, "");
    EXPECT_EQ(tip.text, "代码:600000\r\n名称:甲\r\n X    :10.50\r\n Y    :5.00\r\n");
    // Nowhere near a star: an empty text and no double-click choice.
    const CPoint empty = PointOf(15.0, -2.0);
    region_->GetFigure()->GetTipText(&tip, 0, empty);
    // The same tip object is used again, so the text of the previous star has to be cleared, not
    // just left alone.
    EXPECT_EQ(tip.text, "");
    EXPECT_EQ(region_->GetFigure()->OnLButtonDblClk(0, empty.x, empty.y), 0);
}

TEST_F(StarFieldTest, TheCursorKeysMoveTheCrossInsideThePlotAndPageDownStopsAtTheEnd) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    const CRect area = region_->GetFigure()->GetStarArea();
    region_->OnKeyDown(VK_HOME, 1, 0);
    EXPECT_EQ(region_->GetCursor().x, area.left);
    HoldShift(true);
    region_->OnKeyDown(VK_RIGHT, 1, 0);
    // With Shift held one key press moves the cross 80 pixels.
    EXPECT_EQ(region_->GetCursor().x, area.left + 80);
    region_->OnKeyDown(VK_UP, 1, 0);
    // The step upwards ends on the edge of the plot and not beyond it.
    EXPECT_EQ(region_->GetCursor().y, area.top);
    HoldShift(false);
    region_->OnKeyDown(VK_END, 1, 0);
    // The cross is on the right edge already, so this key must leave it there.
    region_->OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(region_->GetCursor(), CPoint(area.right, area.top));
    EXPECT_EQ(region_->OnKeyDown('A', 1, 0), 0);

    // The category's order: 600000 ... 600003.
    EXPECT_EQ(region_->OnKeyDown(VK_NEXT, 1, 0), 1);
    // Paging follows the category and not the plot: after 600000 the next star by x would be
    // 600003.
    EXPECT_TRUE(StarOf("600001").IsSelected());
    // Passed by address, so the record has to live until the call returns. It tells the region
    // that the view has moved to another stock.
    const ViewNoticeRecord notice{13, nullptr, Share(3)};
    region_->OnViewNotification(0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(StarOf("600003").IsSelected());
    // On the last share the key returns 0 and the choice stays; it does not wrap round to the
    // first.
    EXPECT_EQ(region_->OnKeyDown(VK_NEXT, 1, 0), 0);
    EXPECT_TRUE(StarOf("600003").IsSelected());
    EXPECT_EQ(region_->OnKeyDown(VK_PRIOR, 1, 0), 1);
    EXPECT_TRUE(StarOf("600002").IsSelected());

    // Enter chooses the star under the cross.
    const CPoint star = PointOf(-5.0, 19.0);
    // The click places the cross at -5 % and 19.00, the values of 600001; Enter then acts on the
    // place of the cross.
    region_->OnLButtonDown(0, star.x, star.y);
    EXPECT_EQ(region_->OnKeyDown(VK_RETURN, 1, 0), 1);
    EXPECT_TRUE(StarOf("600001").IsSelected());
}

TEST_F(StarFieldTest, TheCrossKeepsPointingAtItsValuesWhenThePlotShrinks) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    const CPoint before = PointOf(5.0, 10.5);
    region_->OnLButtonDown(0, before.x, before.y);
    // A bar docked below the page takes half of its height.
    region_->SetRect(CRect(0, 0, 600, 200), view_.get());
    const CPoint after = PointOf(5.0, 10.5);
    // Without a shift of the pixel the checks below would pass even if the cross had stayed where
    // it was.
    ASSERT_NE(after.y, before.y);
    // One pixel of tolerance, because the position is rounded on the way from pixel to value and
    // back.
    EXPECT_NEAR(region_->GetCursor().x, after.x, 1);
    EXPECT_NEAR(region_->GetCursor().y, after.y, 1);
    // A cursor outside the plot, where no cross is drawn, stays.
    region_->OnLButtonDown(0, 2, 2);
    region_->SetRect(CRect(0, 0, 600, 400), view_.get());
    EXPECT_EQ(region_->GetCursor(), CPoint(2, 2));
}

TEST_F(StarFieldTest, AClickShowsTheValuesAtItsPointInTheTagsAtOnce) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    region_->AttachToView(view_.get(), TRUE);
    DeliverPrices();
    const CPoint first = PointOf(0.0, 10.0);
    region_->OnMouseMove(0, first.x, first.y);
    region_->OnLButtonDown(0, first.x, first.y);
    const CPoint second = PointOf(5.0, 15.0);
    // No mouse move comes before this second click, so tags refreshed by moves alone would still
    // show the first point.
    region_->OnLButtonDown(0, second.x, second.y);
    const auto* xTag = dynamic_cast<const CDrawHint*>(region_->GetHintBox(0));
    const auto* yTag = dynamic_cast<const CDrawHint*>(region_->GetHintBox(1));
    ASSERT_TRUE(xTag != nullptr && yTag != nullptr);
    CString x;
    CString y;
    // The expected texts come from the figure itself, so the test doesn't depend on how values are
    // formatted.
    region_->GetFigure()->PointValueTexts(second, &x, &y);
    EXPECT_EQ(xTag->GetText(), x);
    EXPECT_EQ(yTag->GetText(), y);
    EXPECT_TRUE(xTag->IsVisible());
}

TEST_F(StarFieldTest, TheAxisCommandsWriteTheirChoiceAndCheckTheirItems) {
    RegisterShares(kStarShares4);
    OpenMarket();
    EXPECT_EQ(region_->GetCommandCheck(29179), 1);
    // One command sets both axes at once, and the check mark passes from 29179 to 29180.
    EXPECT_EQ(region_->OnCommand(29180), 1);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "Current", 0), 11157u);
    EXPECT_EQ(app_.GetProfileInt("星空图Y", "Current", 0), 10057u);
    EXPECT_EQ(region_->GetCommandCheck(29180), 1);
    EXPECT_EQ(region_->GetCommandCheck(29179), 0);
    // The items for a single axis follow as well: 29214 is checked for the field the pair command
    // chose for Y.
    EXPECT_EQ(region_->GetCommandCheck(29214), 1);
    EXPECT_EQ(region_->GetCommandCheck(29213), 0);
    // 29193 offers 流动资产 for X; the Y section is left as it is.
    app_.WriteProfileInt("星空图Y", "Current", 10067);
    // The Y entry was changed behind the region's back. The command for X must not write over it,
    // and the region goes on with 10057, the Y field it holds.
    EXPECT_EQ(region_->OnCommand(29193), 1);
    EXPECT_EQ(region_->GetXField(), 11173);
    EXPECT_EQ(app_.GetProfileInt("星空图X", "Current", 0), 11173u);
    EXPECT_EQ(app_.GetProfileInt("星空图Y", "Current", 0), 10067u);
    EXPECT_EQ(region_->GetYField(), 10057);
    EXPECT_EQ(region_->GetCommandCheck(29193), 1);
    // A key without a field, or another command, changes nothing.
    EXPECT_EQ(region_->OnCommand(29209), 0);
    EXPECT_EQ(region_->OnCommand(29231), 0);
    EXPECT_EQ(region_->GetXField(), 11173);
    // An id outside the menus gives -1, which keeps it apart from a known item that is unchecked.
    EXPECT_EQ(region_->GetCommandCheck(30000), -1);
}

TEST_F(StarFieldTest, APushMovesItsStarAndAShortRecordEndsTheWalk) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    const std::string cut = testsupport::QuoteRecordOf(ShareCode("600002"), 4000).substr(0, 100);
    // The header announces three records, but one whole record and 100 bytes of a second follow.
    // The walk has to stop at the data's end and not trust the count.
    const std::string packet = QuotePush(3, 0, testsupport::QuoteRecordOf(ShareCode("600001"), 22000) + cut);
    Deliver(packet);
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 22.0);
    // 22.00 is above the reference of 20.00, so the trend turns from falling to rising along with
    // the price.
    EXPECT_EQ(StarOf("600001").trend, StarRecord::kRising);
    EXPECT_DOUBLE_EQ(StarOf("600002").y, 5.0);
}

// A large-order push (keyed 0x0A01) holds trades from byte 18; its bytes
// from 20 may look like a star's quote record, which it is not.
TEST_F(StarFieldTest, ALargeOrderPushMovesNoStar) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    const StockCode stock = ShareCode("600001");
    const std::string record = testsupport::QuoteRecordOf(stock, 22000);
    const auto marketType = static_cast<std::int16_t>(stock.marketType);
    // The option holds the share's market type, so these bytes can be read as a code of 600001.
    // The key alone tells the region not to.
    Deliver(QuotePush(1, marketType, record, kPacketCodeList));
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 19.0);

    Deliver(QuotePush(1, marketType, record));
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 22.0) << "the same bytes as a quote push";
}

TEST_F(StarFieldTest, WhatIsPushedIsWhatTheTipTheDoubleClickAndTheExportFindNext) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    OpenMarket();
    DeliverPrices();
    CDrawTStarField& figure = *region_->GetFigure();
    // 丙 from 5.00 to 5.50: +10 %.
    PushPrices({{ShareCode("600002"), 5500}});
    ChartTip tip;
    // Nothing is drawn between the push and the tip, so the lookup itself has to see the new
    // place: (5500 - 5000) / 5000 = +10 %.
    figure.GetTipText(&tip, 0, PointOf(10.0, 5.5));
    EXPECT_EQ(tip.text, "代码:600002\r\n名称:丙\r\n X    :10.00\r\n Y    :5.50\r\n");
    // Then to 5.25: +5 %.
    PushPrices({{ShareCode("600002"), 5250}});
    const CPoint moved = PointOf(5.0, 5.25);
    EXPECT_EQ(figure.OnLButtonDblClk(0, moved.x, moved.y), 1);
    EXPECT_EQ(region_->GetStockInfo()->code.GetCode(), "600002");
    // 乙 pushed twice before the export: the later quote counts.
    PushPrices({{ShareCode("600001"), 21000}, {ShareCode("600001"), 20000}});
    const std::string path = plat::ProgramPathOfHost(testing::TempDir() + "pushed.txt");
    ASSERT_EQ(region_->ExportData(path.c_str(), 1, view_.get()), 1);
    EXPECT_NE(plat::ReadFileContents(path).value_or("").find("600001\t乙\t0.00\t20.00\r\n"), std::string::npos);
    // A push the next answer overtakes is forgotten with the old stars.
    PushPrices({{ShareCode("600000"), 12000}});
    DeliverPrices();
    EXPECT_DOUBLE_EQ(StarOf("600000").y, 10.5);
    EXPECT_DOUBLE_EQ(StarOf("600001").y, 19.0);
}

TEST_F(StarFieldTest, TheStarsAreExportedAsTextAndAnEmptyFieldSaysItHasNoData) {
    RegisterShares(kStarShares4);
    SetAxes(10057, 10049);
    std::vector<std::string> boxes;
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Other kinds of dialog are passed on; message boxes are recorded as text and caption and
        // answered with OK.
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes.emplace_back(std::string(request.text.GetString()) + "|" + request.caption.GetString());
        return IDOK;
    });
    OpenMarket();
    const std::string path = plat::ProgramPathOfHost(testing::TempDir() + "stars.txt");
    // Without stars the export returns -1 after a single message.
    EXPECT_EQ(region_->ExportData(path.c_str(), 1, view_.get()), -1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"没有任何星空图数据|星空图"}));

    DeliverPrices();
    ASSERT_EQ(region_->ExportData(path.c_str(), 1, view_.get()), 1);
    const std::optional<std::string> text = plat::ReadFileContents(path);
    ASSERT_TRUE(text.has_value());
    // Friday 2024-03-15 10:00 on the virtual clock.
    EXPECT_EQ(text->substr(0, text->find("分类名称")),
              "标    题:星空图数据文本导出文件\r\n导出时间:2024-03-15 Friday 10:00\r\n");
    EXPECT_NE(text->find("; 总:4个\r\n横轴(X) :"), std::string::npos);
    // The rows follow the stars' order by x, so the share with the lowest change comes first.
    EXPECT_NE(text->find("\r\n\r\n代码   \t名称   \t\t横轴数值\t纵轴数值\r\n600001\t乙\t-5.00\t19.00\r\n"),
              std::string::npos);
    // Counted in bytes, with two for the name: 6 + 1 + 2 + 1 + 5 + 1 + 5 + 2 = 23. The file holds
    // the true 15.00, not the 11.1 at which the axis ends.
    EXPECT_EQ(text->substr(text->size() - 23), "600003\t丁\t15.00\t11.50\r\n");

    // One the disk cannot hold fails and leaves the file exported before.
    const std::string older = "older export";
    ASSERT_TRUE(plat::ReplaceFileContents(path, older));
    {
        // No file may grow past the 12 bytes of the old text, so writing the export fails part of
        // the way. The limit ends with this block, before the file is read again.
        const testsupport::FileSizeLimit full(older.size());
        EXPECT_EQ(region_->ExportData(path.c_str(), 1, view_.get()), -1);
    }
    // The old text survives only if the export doesn't write over the file before the new contents
    // are complete.
    EXPECT_EQ(plat::ReadFileContents(path), older);
}

}  // namespace
}  // namespace startest
