/*
 * Builds the index trend pages by their class kind, lays them out on a fixed rectangle and checks
 * them from the outside. Market tables are registered first, because a page looks its stocks up
 * while it is being set up. Each page then gets hand-made answer and push packets through the same
 * event entry, and the tests read back its series, figures, splitters and requests. Answers find
 * their target by request key, pushes by stock code. Expected numbers follow from the page size
 * and the packet values given in the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RequestList.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutMajorIndexADLBBI.h"
#include "chart/trend/CCutMulIndex.h"
#include "chart/trend/CCutSHSZIndex.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/MinuteIndicatorStrategy.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/trend/IndexTrendPackets.h"
#include "tests/comm/MarketFixture.h"

namespace {

using indextrendtest::AnswerPoint;
using indextrendtest::AnswerSpec;
using indextrendtest::BuildAnswer;
using indextrendtest::BuildPush;
using indextrendtest::PushRecord;

constexpr WORD kShanghai = 0x1100;
constexpr WORD kShenzhen = 0x1200;
// 600 splits evenly into thirds and 400 into halves and quarters, so those expected positions are
// exact. Sixths of 400 are not whole, and the Shanghai-Shenzhen test depends on how they round.
const CRect kPage(0, 0, 600, 400);

class IndexPagesTest : public commtest::MarketTablesTest {
protected:
    // The function-local static runs the loading once per process, even if the suite is set up
    // again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int loaded = GetPublicData()->InitDefaultItems(); }

    void SetUp() override {
        MarketTablesTest::SetUp();
        // The order and the odd entries matter to the classified page test: three lead indices
        // come first, then 2d01 and the unnamed 1B0003 sit among the entries it is expected to
        // pick. Adding or renaming an entry here changes that page's six indices. The two periods
        // last 120 each, which makes up the 240.
        commtest::MarketBuilder(kShanghai, 20240503)
            .SubMarket("指数", 0,
                       {{"1A0001", "上证指数", 2000000}, {"1A0002", "A股指数", 1500000}, {"1A0003", "B股指数", 200000},
                        {"1B0001", "工业指数", 2300000}, {"2d01", "停用", 1}, {"1B0002", "商业指数", 2400000},
                        {"1B0003", "", 1}, {"1B0004", "地产指数", 2500000}, {"1B0005", "公用指数", 2600000},
                        {"1B0006", "综合指数", 2700000}, {"1B0007", "中型指数", 2800000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        // The two-index page needs this market for its second index.
        commtest::MarketBuilder(kShenzhen, 20240503)
            .SubMarket("指数", 0, {{"2A01", "深证成指", 9000000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        // The lookup can succeed only after the registration above, and the assertion ends the
        // test here instead of letting a null stock reach each page.
        shanghai = FindStockByCode(&shanghaiCode, FALSE);
        ASSERT_NE(shanghai, nullptr);
    }

    // A region made by its class name as the view object makes it.
    template <class Region>
    std::unique_ptr<Region> Create(RegionKind kind, int pageType, CStockInfo* stock) {
        // The object is owned as a CObject until the cast has succeeded, so an object of the wrong
        // class is still deleted on the early return.
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(RegionClassOf(kind)));
        auto* region = dynamic_cast<Region*>(object.get());
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one; hence the check and the separate null return.
        EXPECT_NE(region, nullptr);
        if (region == nullptr) return nullptr;
        object.release();
        PageRegionArgs args;
        args.view = &view;
        args.stock = stock;
        args.pageType = pageType;
        region->SetView(&view);
        region->SetUpRegion(args);
        // Laying out here means a test finds its figures and splitters already placed for a 600 by
        // 400 page.
        region->Layout(kPage, &view, 0);
        return std::unique_ptr<Region>(region);
    }

    // Hands a packet over as one finished answer. The event only points into the string, so the
    // packet must live until the call returns; a temporary in the call does.
    static void Deliver(CKxBase& region, const std::string& packet, CKxView* view) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        event.totalLength = static_cast<LONG>(packet.size());
        // Equal received and total lengths present the packet as having arrived whole.
        event.receivedLength = event.totalLength;
        region.ReceiveAnswer(&event, view);
    }

    // The request index is read at the time of the call, while the key comes from the page or
    // index that is to take the answer. The answer type must suit the page, for example 0x0706 for
    // kind 23.
    static AnswerSpec Answer(WORD type, DWORD key, const StockCode& code, std::vector<AnswerPoint> points) {
        AnswerSpec spec;
        spec.type = type;
        spec.requestIndex = GetCurrentRequestIndex();
        spec.key = key;
        spec.code = code;
        spec.points = std::move(points);
        return spec;
    }

    // A missing series gives an empty vector, so the comparison fails with a readable message
    // rather than reading through null. The series must hold at least n values.
    static std::vector<std::int32_t> Values(const std::int32_t* series, int n) {
        return series != nullptr ? std::vector<std::int32_t>(series, series + n) : std::vector<std::int32_t>{};
    }

    StockCode shanghaiCode = commtest::MakeCode(kShanghai, "1A0001");
    // Points into the market tables and is not owned. A test that builds the tables again has to
    // look the stock up again.
    CStockInfo* shanghai = nullptr;
    // Pages are given this address. As a fixture member it outlives the pages, which are locals of
    // the test bodies.
    charttest::RecordingView view;
};

// The kinds come in pairs nine apart, such as 21 and 30, and both of a pair share one title and
// one answer type.
TEST_F(IndexPagesTest, EachIndicatorPageKindGetsItsPaneAndAsksForItsAnswerType) {
    struct Case {
        int kind;
        WORD type;
        const char* title;
    };
    for (const Case c : {Case{21, 0x0704, "[大盘-ADL指标]"}, Case{30, 0x0704, "[大盘-ADL指标]"},
                         Case{22, 0x0705, "[大盘-多空指标]"}, Case{31, 0x0705, "[大盘-多空指标]"},
                         Case{23, 0x0706, "[买卖力道]"}, Case{32, 0x0706, "[买卖力道]"}}) {
        auto region = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, c.kind, shanghai);
        ASSERT_NE(region->GetBottomFigure(), nullptr) << c.kind;
        EXPECT_EQ(region->GetTitle(), CString(c.title)) << c.kind;
        EXPECT_NE(region->FindChild(CCutMajorIndexADLBBI::kLowerSplitterId), nullptr);
        const std::string packet = region->BuildRequests(7, nullptr, nullptr);
        ASSERT_EQ(packet.size(), 28u);
        // The answer type is the first WORD of the 28-byte request.
        EXPECT_EQ(indextrendtest::Reader(packet).Get<WORD>(0), c.type) << c.kind;
    }
    // Another kind has no pane and no stock, so it asks for nothing.
    auto plain = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 19, shanghai);
    EXPECT_EQ(plain->GetBottomFigure(), nullptr);
    EXPECT_TRUE(plain->BuildRequests(7, nullptr, nullptr).empty());
}

TEST_F(IndexPagesTest, TheIndicatorPageSplitsHalfAQuarterAndTheRest) {
    auto region = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 22, shanghai);
    auto splitterTop = [&](DWORD id) { return region->FindChild(id)->GetRect().top; };
    // Of 400 pixels the index figure takes 200 and the next part 100, which puts the splitters at
    // 200 and 300 and leaves 100 for the bottom figure.
    EXPECT_EQ(splitterTop(CCutMajorIndexADLBBI::kSplitterId), 200);
    EXPECT_EQ(splitterTop(CCutMajorIndexADLBBI::kLowerSplitterId), 300);
    EXPECT_EQ(region->GetBottomFigure()->GetRect().bottom, 400);
    // Kept shares on a new height.
    const int indexHeight = region->GetIndexFigure()->GetRect().Height();
    // The height doubles from 400 to 800, so the first splitter is expected at twice the index
    // figure's earlier height, which had to be measured before this call.
    region->Layout(CRect(0, 0, 600, 800), &view, 1);
    EXPECT_EQ(splitterTop(CCutMajorIndexADLBBI::kSplitterId), 2 * indexHeight);
    EXPECT_EQ(region->GetBottomFigure()->GetRect().bottom, 800);
}

TEST_F(IndexPagesTest, IndicatorAnswersFillTheirSeriesAndZeroValuesCopyTheMinuteBefore) {
    auto force = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 23, shanghai);
    std::vector<AnswerPoint> points;
    for (int i = 0; i < 5; ++i) points.push_back({.value = 2000000 + i, .cumulative = 10u * (i + 1), .a = 100 + i, .b = 50 + i});
    // Zeroing the last minute of one series and a middle minute of the other shows that each is
    // carried forward on its own: b repeats 53 at minute 4, a repeats 101 at minute 2.
    points[4].b = 0;
    points[2].a = 0;
    Deliver(*force, BuildAnswer(Answer(0x0706, force->GetRequestKey(), shanghaiCode, points)), &view);
    const CCutMajorIndexTrendSeries& series = force->GetSeries();
    EXPECT_EQ(Values(series.IndicatorA(), 5), (std::vector<std::int32_t>{100, 101, 101, 103, 104}));
    EXPECT_EQ(Values(series.IndicatorB(), 5), (std::vector<std::int32_t>{50, 51, 52, 53, 53}));
    EXPECT_EQ(force->GetBottomFigure()->GetCount(), 5);

    // A falling cumulative volume gives no negative minute volume.
    auto adl = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 21, shanghai);
    Deliver(*adl,
            BuildAnswer(Answer(0x0704, adl->GetRequestKey(), shanghaiCode,
                               {{.value = 2000000, .cumulative = 50, .a = 7}, {.value = 2000100, .cumulative = 30, .a = 0}})),
            &view);
    EXPECT_EQ(Values(adl->GetSeries().IndicatorA(), 2), (std::vector<std::int32_t>{7, 7}));
    // The cumulative volume goes from 50 to 30; the difference of -20 is held at 0.
    EXPECT_EQ(adl->GetSeries().Volumes()[1], 0);
}

TEST_F(IndexPagesTest, PushesOnTheLongShortPageTakeRisesMinusFallsAndGapMinutesZero) {
    auto region = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 22, shanghai);
    Deliver(*region,
            BuildAnswer(Answer(0x0705, region->GetRequestKey(), shanghaiCode,
                               {{.value = 2000000, .cumulative = 10, .rises = 9, .falls = 4}})),
            &view);
    Deliver(*region,
            BuildPush({{.code = shanghaiCode, .minute = 3, .latest = 2001000, .cumulative = 40, .rises = 12, .falls = 20}}),
            &view);
    // Minute 0 is 9 - 4 = 5 and minute 3 is 12 - 20 = -8. The push skipped minutes 1 and 2, which
    // read 0 here instead of repeating 5.
    EXPECT_EQ(Values(region->GetSeries().IndicatorA(), 4), (std::vector<std::int32_t>{5, 0, 0, -8}));
    EXPECT_EQ(region->GetBottomFigure()->GetCount(), 4);

    // The ADL line keeps its value over gap minutes.
    auto adl = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 30, shanghai);
    Deliver(*adl, BuildAnswer(Answer(0x0704, adl->GetRequestKey(), shanghaiCode, {{.value = 2000000, .cumulative = 10, .a = 33}})),
            &view);
    Deliver(*adl, BuildPush({{.code = shanghaiCode, .minute = 2, .latest = 2001000, .cumulative = 40, .adl = 40}}), &view);
    // A push without an ADL value keeps the line.
    Deliver(*adl, BuildPush({{.code = shanghaiCode, .minute = 3, .latest = 2001000, .cumulative = 50}}), &view);
    // Minute 1 repeats 33 because the first push lands on minute 2 with 40, and minute 3 repeats
    // 40 because the second push carries no value.
    EXPECT_EQ(Values(adl->GetSeries().IndicatorA(), 4), (std::vector<std::int32_t>{33, 33, 40, 40}));
}

TEST_F(IndexPagesTest, TheIndicatorPageKeepsItsKindThroughThePageFile) {
    auto region = Create<CCutMajorIndexADLBBI>(RegionKind::kMajorIndexADLBBI, 31, shanghai);
    CMemFile file;
    {
        // The inner block destroys the storing archive before the file is rewound, so writing has
        // ended when reading starts.
        CArchive store(&file, CArchive::store);
        region->Serialize(store);
    }
    file.SeekToBegin();
    // This page is never given a kind or a stock by the test, so what is checked below can only
    // have come from the archive.
    CCutMajorIndexADLBBI loaded;
    loaded.SetView(&view);
    CArchive load(&file, CArchive::load);
    loaded.Serialize(load);
    EXPECT_EQ(loaded.GetPageKind(), 31);
    // Strategies are compared by address: the loaded page must use the shared long-short instance
    // itself.
    ASSERT_EQ(loaded.GetBottomFigure()->GetStrategy(), &MinuteIndicatorStrategy::LongShort());
    EXPECT_EQ(loaded.GetStockInfo()->code, shanghaiCode);
}

TEST_F(IndexPagesTest, TheClassifiedPageTakesSixNamedIndicesAfterTheLeadOnes) {
    auto region = Create<CCutMulIndex>(RegionKind::kMulIndex, 24, shanghai);
    ASSERT_EQ(region->GetIndexCount(), 6);
    std::vector<CString> codes;
    for (int i = 0; i < 6; ++i) codes.push_back(region->IndexAt(i).stock.code.GetCode());
    // Eleven entries less the three lead indices, 2d01 and the unnamed 1B0003 leave these six, in
    // table order.
    EXPECT_EQ(codes, (std::vector<CString>{"1B0001", "1B0002", "1B0004", "1B0005", "1B0006", "1B0007"}));
    // Thirds of the width, the last ending 2 pixels short; halves of the
    // height.
    EXPECT_EQ(region->FindChild(CCutMulIndex::kFirstColumnSplitterId)->GetRect().left, 200);
    EXPECT_EQ(region->FindChild(CCutMulIndex::kSecondColumnSplitterId)->GetRect().left, 400);
    EXPECT_EQ(region->FindChild(CCutMulIndex::kRowSplitterId)->GetRect().top, 200);
    EXPECT_EQ(region->IndexAt(5).figure->GetRect().right, 598);

    RequestList list;
    list.requestIndex = 9;
    region->CollectRequests(&list);
    ASSERT_EQ(list.packets.size(), 6u);
    EXPECT_EQ(list.codes.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(list.packets[i].size(), 28u);
        // The DWORD at offset 4 is the index's own key. An answer bearing that key is routed to
        // that index, so the packets must keep the order of the indices.
        EXPECT_EQ(indextrendtest::Reader(list.packets[i]).Get<DWORD>(4), region->IndexAt(i).key) << i;
    }

    // The answer keyed with the fourth figure fills the fourth index; its
    // title reads the value in thousandths.
    CCutIndexGroup::Index& fourth = region->IndexAt(3);
    Deliver(*region, BuildAnswer(Answer(0x0703, fourth.key, fourth.stock.code, {{2345678, 10}})), &view);
    EXPECT_EQ(fourth.series.GetFilledCount(), 1);
    // The neighbouring index stays empty, which shows that the answer went by key and did not fill
    // the whole group.
    EXPECT_EQ(region->IndexAt(2).series.GetFilledCount(), 0);
    plat::RecordingDC dc(600, 400);
    fourth.figure->Draw(&dc, kPage);
    std::vector<std::string> texts;
    for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    // 2345678 thousandths are 2345.678, shown with two decimals as 2345.68. The search looks
    // inside each text because the title may hold more than the number.
    EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& text) { return text.find("2345.68") != std::string::npos; }));

    // A push moves the cursor's figures together with the keys.
    Deliver(*region, BuildPush({{.code = fourth.stock.code, .minute = 2, .latest = 2346000, .cumulative = 30}}), &view);
    // The answer filled minute 0 and the push lands on minute 2, so minute 1 is filled as well and
    // the count is 3.
    EXPECT_EQ(fourth.series.GetFilledCount(), 3);
}

TEST_F(IndexPagesTest, TheShanghaiShenzhenPageNeedsBothIndicesAndTakesTheAnswersLotSize) {
    auto region = Create<CCutSHSZIndex>(RegionKind::kSHSZIndex, 34, shanghai);
    ASSERT_TRUE(region->AreStocksLoaded());
    EXPECT_EQ(region->IndexAt(1).stock.code.GetCode(), CString("2A01"));
    CCutIndexGroup::Index& shenzhen = region->IndexAt(1);
    AnswerSpec answer = Answer(0x0703, shenzhen.key, shenzhen.stock.code, {{9000100, 500}, {9000200, 900}});
    answer.lot = 100;
    Deliver(*region, BuildAnswer(answer), &view);
    EXPECT_EQ(shenzhen.volume->GetUnit(), 100);
    // Volumes arrive cumulative: 900 - 500 = 400. The lot size of 100 goes to the figure's unit
    // and does not divide the series.
    EXPECT_EQ(shenzhen.series.Volumes()[1], 400);
    // A third, a sixth, a third and the rest of 400 pixels.
    for (const auto& [id, top] : {std::pair{0x10000u, 132}, std::pair{0x10001u, 198}, std::pair{0x10002u, 330}}) {
        // A sixth of 400 is cut to 66 and a third counts as two of them, 132 rather than 133. The
        // tops are then 132, 132 + 66 = 198 and 198 + 132 = 330, with 70 pixels left for the last
        // figure.
        EXPECT_EQ(region->FindChild(id)->GetRect().top, top) << id;
    }
    EXPECT_EQ(region->IndexAt(1).volume->GetRect().bottom, 400);

    // Without the Shenzhen index the page stays silent.
    MarketTablesTest::SetUp();
    // The base class's SetUp is called above instead of this fixture's own, which would register
    // Shenzhen again.
    commtest::MarketBuilder(kShanghai, 20240503).SubMarket("指数", 0, {{"1A0001", "上证指数", 2000000}}).Register();
    auto silent = Create<CCutSHSZIndex>(RegionKind::kSHSZIndex, 34, FindStockByCode(&shanghaiCode, FALSE));
    EXPECT_FALSE(silent->AreStocksLoaded());
    EXPECT_TRUE(silent->BuildRequests(1, nullptr).empty());
}

}  // namespace
