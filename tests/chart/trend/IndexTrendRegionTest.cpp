/*
 * Builds an index intraday region on a recording view, feeds it packets and keys, and checks its
 * requests, figures, marks and cursor. The fixture registers a market with two indices and opens a
 * page on the first one. Packets made in memory go in as complete network events; the region puts
 * them into one series, which the index and volume figures both read. An answer has to carry the
 * region's key and the current request index, and a push takes effect only after an answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/ChartServices.h"
#include "chart/core/RequestList.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "platform/base/ByteReader.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/trend/IndexTrendPackets.h"
#include "tests/chart/trend/InfoPluginStandIn.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/InfoIndexAnswer.h"
#include "tests/support/PacketHeaders.h"

namespace {

using indextrendtest::AnswerPoint;
using indextrendtest::AnswerSpec;
using indextrendtest::BuildAnswer;
using indextrendtest::BuildPush;
using indextrendtest::PushRecord;

constexpr WORD kIndexMarket = 0x1100;
// The previous close in thousandths: 2000000 stands for 2000.00, and a minute of 2000300 is shown
// as 2000.30.
constexpr std::int32_t kRegionClose = 2000000;

class IndexTrendRegionTest : public commtest::MarketTablesTest {
protected:
    // The static local loads the default items once per process, although gtest calls this again
    // for the suite of the derived key fixture.
    static void SetUpTestSuite() { [[maybe_unused]] static const int loaded = GetPublicData()->InitDefaultItems(); }

    // The market is registered before the lookup, which would not find the index otherwise, and
    // OpenPage needs the stock found.
    void SetUp() override {
        MarketTablesTest::SetUp();
        // Periods are minutes of the day: 570 to 690 is 9:30 to 11:30, 780 to 900 is 13:00 to
        // 15:00, together 240. The second index has its own close, 1500000, so a stock switch
        // shows in the base.
        commtest::MarketBuilder(kIndexMarket, 20240503)
            .SubMarket("指数", 0, {{"1A0001", "上证指数", kRegionClose}, {"1A0002", "A股指数", 1500000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        stock = FindStockByCode(&code, FALSE);
        ASSERT_NE(stock, nullptr);
        OpenPage(16);
    }

    // The kind reaches the region through the view, so it is set before the region is built. A
    // call replaces the region: figure pointers taken from the old one are dead, and the new one
    // is on the first index again.
    void OpenPage(std::uint32_t kind) {
        PageInfo page;
        page.pageWord = kind;
        view.SetPageInfo(page);
        region = std::make_unique<CCutMajorIndexTrend>(CRect(0, 0, 400, 300), &view, stock);
        region->Layout(CRect(0, 0, 400, 300), &view, 0);
    }

    // Presents the packet as received in full, both lengths being equal. The event only points
    // into the caller's string, often a temporary, so the pointer is good until this call returns.
    void Deliver(const std::string& packet) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        event.totalLength = static_cast<LONG>(packet.size());
        event.receivedLength = event.totalLength;
        region->ReceiveAnswer(&event, &view);
    }

    // Fills in the key, request index and code the region accepts; a test then spoils one of them.
    // Call it after the last OpenPage, since the key is read from the present region.
    AnswerSpec Answer(std::vector<AnswerPoint> points, WORD type = 0x0703) {
        AnswerSpec spec;
        spec.type = type;
        spec.requestIndex = GetCurrentRequestIndex();
        spec.key = region->GetRequestKey();
        spec.code = code;
        spec.points = std::move(points);
        return spec;
    }

    PushRecord Record(WORD minute, std::int32_t latest, std::uint32_t cumulative) {
        return {.code = code, .minute = minute, .latest = latest, .cumulative = cumulative};
    }

    StockCode code = commtest::MakeCode(kIndexMarket, "1A0001");
    CStockInfo* stock = nullptr;
    // Declared before the region, which gets a pointer to it, so that the region is destroyed
    // first.
    charttest::RecordingView view;
    std::unique_ptr<CCutMajorIndexTrend> region;
};

// The 240 trading minutes give 241 points. The request stock has the code 000001 where the market
// has 1A0001. Of the two kinds opened here, 18 sets the top margin and 16 does not.
TEST_F(IndexTrendRegionTest, TheRegionHoldsTheIndexAndVolumeFiguresAndASplitterForADayOfMinutes) {
    CDrawTMajorIndexTrend* index = region->GetIndexFigure();
    ASSERT_NE(index, nullptr);
    ASSERT_NE(region->GetVolumeFigure(), nullptr);
    EXPECT_NE(region->FindChild(CCutMajorIndexTrend::kSplitterId), nullptr);
    EXPECT_EQ(region->GetSeries().GetPointCount(), 241);
    EXPECT_EQ(index->GetBarCount(), 241);
    EXPECT_EQ(index->GetBase(), kRegionClose);
    EXPECT_EQ(index->GetTitle(), CString("[大盘-分时走势]"));
    EXPECT_EQ(region->GetRequestStock().code.GetCode(), CString("000001"));
    EXPECT_FALSE(index->GetPainter()->HasFlags(CChartPainter::kTopMargin));
    OpenPage(18);
    EXPECT_TRUE(region->GetIndexFigure()->GetPainter()->HasFlags(CChartPainter::kTopMargin));
}

TEST_F(IndexTrendRegionTest, TheRequestNamesTheIndexInTheProgramsOwnCode) {
    std::vector<const CStockInfo*> stocks;
    const std::string packet = region->BuildRequests(0x35, &stocks);
    // 16 bytes of header (type 2, request index 1, a zero byte, key 4, code 2 + 6) and 12 more:
    // two 16-bit fields and the code again.
    ASSERT_EQ(packet.size(), 28u);
    plat::ByteReader read(packet);
    EXPECT_EQ(read.U16(), 0x0703);
    EXPECT_EQ(read.U8(), 0x35);
    EXPECT_EQ(read.U8(), 0);
    EXPECT_EQ(read.U32(), region->GetRequestKey());
    EXPECT_EQ(read.U16(), kIndexMarket);
    EXPECT_EQ(read.View(6), std::string_view("1A0001"));
    EXPECT_EQ(read.I16(), 1);
    EXPECT_EQ(read.U16(), 0);
    EXPECT_EQ(read.U16(), kIndexMarket);
    EXPECT_EQ(read.View(6), std::string_view("1A0001"));
    EXPECT_EQ(stocks, std::vector<const CStockInfo*>{region->GetStockInfo()});

    OpenPage(27);
    // The low byte of the type comes first, so 0x02 shows that this page asks for 0x0702 where the
    // plain one asks for 0x0703.
    EXPECT_EQ(static_cast<BYTE>(region->BuildRequests(1, nullptr)[0]), 0x02);
}

// A right-hand panel that asks for its own data.
class PanelProbe : public CKxDrawObj {
public:
    std::string BuildRequests(int, std::vector<const CStockInfo*>*) override { return "PANEL"; }
};

class PanelView : public charttest::RecordingView {
public:
    CKxDrawObj* GetRMainManager() override { return panel; }
    CKxDrawObj* panel = nullptr;
};

// The region's own request, built with the list's index 7, goes in before the panel's. The code
// list names the region's stock alone, as the panel adds none.
TEST_F(IndexTrendRegionTest, TheRightHandPanelsRequestGoesInTheRegionsBatch) {
    PanelView withPanel;
    PanelProbe panel;
    withPanel.panel = &panel;
    withPanel.SetPageInfo(*view.GetPageInfo());
    CCutMajorIndexTrend chart(CRect(0, 0, 400, 300), &withPanel, stock);
    RequestList list;
    list.requestIndex = 7;
    chart.CollectRequests(&list);
    // Guards the size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(list.packets.size(), 2u);
    EXPECT_EQ(list.packets.back(), "PANEL");
    EXPECT_EQ(list.packets[list.packets.size() - 2], chart.BuildRequests(7, nullptr));
    EXPECT_EQ(list.codes, std::vector<const CStockInfo*>{chart.GetStockInfo()});
}

class FocusedView : public charttest::RecordingView {
public:
    BOOL IsFocusState() override { return TRUE; }
    BOOL IsActiveState() override { return TRUE; }
};

// The highlight runs from one pixel left of the title rectangle to the values offset, both read
// back after a Draw. The volume figure gets a select rectangle beforehand to show that the update
// leaves no active selection there.
TEST_F(IndexTrendRegionTest, TheIndexTitleIsHighlightedOnlyWhileTheViewHasTheFocusAndIsActive) {
    CChartPainter* index = region->GetIndexFigure()->GetPainter();
    CChartPainter* volume = region->GetVolumeFigure()->GetPainter();
    volume->SetSelectRect(1, 2, 30, 40, nullptr, 0);
    plat::RecordingDC dc(400, 300);
    region->GetIndexFigure()->Draw(&dc, CRect(0, 0, 400, 300));
    FocusedView focused;
    region->OnCompileUpdate(&focused, 0, 0);
    EXPECT_TRUE(index->HasFlags(CChartPainter::kSelectionActive));
    EXPECT_EQ(index->GetSelectRect().left, index->GetTitleRect().left - 1);
    EXPECT_EQ(index->GetSelectRect().right, region->GetIndexFigure()->GetValuesOffset());
    EXPECT_FALSE(volume->HasFlags(CChartPainter::kSelectionActive));

    region->OnCompileUpdate(&view, 0, 0);
    EXPECT_FALSE(index->HasFlags(CChartPainter::kSelectionActive));
}

TEST_F(IndexTrendRegionTest, AnAnswerAndAPushReachBothFiguresWhichThenDraw) {
    Deliver(BuildAnswer(Answer({{2000100, 10}, {2000200, 30}, {2010000, 60}})));
    CDrawTMajorIndexTrend* index = region->GetIndexFigure();
    EXPECT_EQ(index->GetCount(), 3);
    EXPECT_EQ(index->GetTrendSeries(), &region->GetSeries().Data());
    EXPECT_EQ(region->GetVolumeFigure()->GetTrendSeries(), &region->GetSeries().Data());
    // The farthest minute, 2010000, is 10000 from the close and the half range is 20000; the push
    // to 1970000, 30000 away, widens it to 40000.
    EXPECT_EQ(index->GetHalfRange(), 20000.0);
    EXPECT_EQ(region->GetVolumeFigure()->GetDataCount(), 3);

    // Minutes 0 to 2 are filled, so a push for minute 4 fills minute 3 as well and the count
    // becomes 5. Its volume is 100 - 60 = 40.
    Deliver(BuildPush({Record(4, 1970000, 100)}));
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 5);
    EXPECT_EQ(index->GetCount(), 5);
    EXPECT_EQ(index->GetHalfRange(), 40000.0);
    EXPECT_EQ(region->GetVolumeFigure()->GetDataCount(), 5);
    EXPECT_EQ(region->GetSeries().Volumes()[4], 40);

    plat::RecordingDC dc(400, 300);
    for (CKxBase* child : region->m_arrChildren) {
        if (auto* figure = dynamic_cast<CKxDrawObj*>(child)) figure->Draw(&dc, CRect(0, 0, 400, 300));
    }
    const COLORREF line = CChartPainter::FindColorItem(30)->GetColor();
    int lines = 0;
    for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Line)) {
        if (record.pen.lopnColor == line && record.rect.top < 200) ++lines;
    }
    EXPECT_GT(lines, 0);
}

// The first three answers each differ from a good one in a single field: key, request index or
// code. The index is one byte; adding 1 to 255 wraps to 0, which still differs.
TEST_F(IndexTrendRegionTest, AnswersForAnotherRegionOrStockAndLateRequestsAreIgnored) {
    AnswerSpec other = Answer({{2000100, 10}});
    other.key = region->GetRequestKey() + 1;
    Deliver(BuildAnswer(other));
    AnswerSpec stale = Answer({{2000100, 10}});
    stale.requestIndex = static_cast<BYTE>(GetCurrentRequestIndex() + 1);
    Deliver(BuildAnswer(stale));
    AnswerSpec elsewhere = Answer({{2000100, 10}});
    elsewhere.code = commtest::MakeCode(kIndexMarket, "1A0002");
    Deliver(BuildAnswer(elsewhere));
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 0);
    // A push before the first answer, or of another index, changes nothing.
    Deliver(BuildPush({Record(0, 2000100, 10)}));
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 0);
    Deliver(BuildAnswer(Answer({{2000100, 10}})));
    Deliver(BuildPush({{.code = elsewhere.code, .minute = 3, .latest = 1, .cumulative = 20}}));
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 1);
    // Nor does one whose header counts no records.
    PacketWriter uncounted;
    uncounted.Bytes(BuildPush({Record(3, 2000100, 20)}));
    // Only the count in the copied push is overwritten: the record is still there, but the header
    // says -1.
    uncounted.Put(quotelayout::kPushCountAt, std::int32_t{-1});
    Deliver(uncounted.Take());
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 1);
}

TEST_F(IndexTrendRegionTest, ALeadAnswerGivesTheIndexFigureItsAverageAndLeadBarsOnAnyPage) {
    // A plain page still takes it.
    Deliver(BuildAnswer(Answer({{2000100, 10, 10, 5, 1}, {2000200, 20, 0, 1, 3}}, 0x0702)));
    CDrawTMajorIndexTrend* index = region->GetIndexFigure();
    EXPECT_TRUE(index->DrawsLeadSeries());
    EXPECT_TRUE(region->GetSeries().HasLeadSeries());
    // Pushes on a plain page draw the index line alone.
    Deliver(BuildPush({Record(2, 2000300, 30)}));
    EXPECT_FALSE(index->DrawsLeadSeries());
}

TEST_F(IndexTrendRegionTest, AStockSwitchClearsTheFiguresAndTheInformationMarks) {
    Deliver(BuildAnswer(Answer({{2000100, 10}, {2000200, 30}})));
    const StockCode nextCode = commtest::MakeCode(kIndexMarket, "1A0002");
    CStockInfo* next = FindStockByCode(&nextCode, FALSE);
    ASSERT_NE(next, nullptr);
    region->SetStock(next);
    EXPECT_EQ(region->GetStockInfo()->code, next->code);
    EXPECT_EQ(region->GetSeries().GetFilledCount(), 0);
    EXPECT_EQ(indextrendtest::PriceOf(region->GetSeries().PointAt(0)), 0);
    EXPECT_EQ(region->GetIndexFigure()->GetCount(), 0);
    EXPECT_EQ(region->GetIndexFigure()->GetBase(), 1500000);
    EXPECT_FALSE(region->IsInfoLoaded());
    EXPECT_EQ(region->GetMarkList(), nullptr);
}

// Two thirds are rounded down: 300 gives 200, and 301 gives 200.67, hence 200 too. The spare pixel
// goes to the volume figure, whose bottom stays at the full height.
TEST_F(IndexTrendRegionTest, TheIndexFigureTakesTwoThirdsOfTheHeightUnlessTheTitleModeKeepsItsShare) {
    for (const auto& [height, expected] : {std::pair{300, 200}, std::pair{301, 200}}) {
        region->Layout(CRect(0, 0, 400, height), &view, 0);
        // The splitter bar sits below the index figure's share.
        EXPECT_EQ(region->FindChild(CCutMajorIndexTrend::kSplitterId)->GetRect().top, expected) << height;
        EXPECT_EQ(region->GetVolumeFigure()->GetRect().bottom, height);
    }
    // The title mode keeps the share a splitter drag left.
    region->Layout(CRect(0, 0, 400, 300), &view, 0);
    // The two SetRect calls act as a drag to the middle. The title mode then leaves the splitter
    // at 150, where the plain layout puts it at 200.
    region->GetIndexFigure()->SetRect(CRect(0, 0, 400, 150), &view);
    region->GetVolumeFigure()->SetRect(CRect(0, 150, 400, 300), &view);
    region->SetTitleMode(1);
    EXPECT_EQ(region->FindChild(CCutMajorIndexTrend::kSplitterId)->GetRect().top, 150);
    EXPECT_EQ(region->GetTitleMode(), 1);
    EXPECT_TRUE(region->GetIndexFigure()->GetPainter()->HasFlags(CChartPainter::kTitleMode));
}

// Starts with minutes 0 to 4 filled out of 241, so the last minute with data differs from the last
// of the day. The base SetUp runs first, as the answer needs the region's key.
class IndexTrendKeysTest : public IndexTrendRegionTest {
protected:
    void SetUp() override {
        IndexTrendRegionTest::SetUp();
        Deliver(BuildAnswer(Answer({{2000100, 10}, {2000200, 20}, {2000300, 30}, {2000400, 40}, {2000500, 50}})));
    }
    int Key(UINT key) { return region->OnCursorKey(key, 0, 0, &view); }
};

// Both loops press past the end of the range: from level 0, nine presses up still end at 7, and
// nine down from there at 0.
TEST_F(IndexTrendKeysTest, UpAndDownStepTheZoomLevelWithinZeroToSeven) {
    const int start = region->GetZoomLevel();
    ASSERT_GE(start, 0);
    for (int i = start; i < 9; ++i) EXPECT_EQ(region->OnKeyDown(VK_UP, 1, 0), 0);
    EXPECT_EQ(region->GetZoomLevel(), 7);
    for (int i = 0; i < 9; ++i) region->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(region->GetZoomLevel(), 0);
}

// The key returns 1 when it changed the stock. OpenPage builds the second region on the first
// index again, so that code is the one expected to stay.
TEST_F(IndexTrendKeysTest, PagingTakesTheNextStockOfTheListButNotOnALeadPage) {
    const StockCode nextCode = commtest::MakeCode(kIndexMarket, "1A0002");
    CStockInfo* next = FindStockByCode(&nextCode, FALSE);
    CKxView::StockList list{stock, next};
    view.SetStockList(view.GetPageInfo(), &list, 0);
    EXPECT_EQ(region->OnKeyDown(VK_NEXT, 1, 0), 1);
    EXPECT_EQ(region->GetStockInfo()->code, next->code);

    OpenPage(18);
    view.SetStockList(view.GetPageInfo(), &list, 0);
    EXPECT_EQ(region->OnKeyDown(VK_NEXT, 1, 0), 0);
    EXPECT_EQ(region->GetStockInfo()->code, code);
}

TEST_F(IndexTrendKeysTest, CursorKeysShowTheCursorAtTheEdgesOfTheDrawnMinutes) {
    // Hidden: Right shows it on the first drawn minute, Left on the last
    // one holding data.
    EXPECT_EQ(Key(VK_RIGHT), 1);
    EXPECT_TRUE(region->IsCrossShown());
    EXPECT_EQ(region->GetCursorPoint(), 0);
    // At minute 0 with nothing scrolled, Left is not the region's.
    EXPECT_EQ(Key(VK_LEFT), 0);
    // End goes to minute 4, the last with data, not to 240. Right is still taken there though the
    // cursor cannot move on, unlike Left at minute 0.
    EXPECT_EQ(Key(VK_END), 1);
    EXPECT_EQ(region->GetCursorPoint(), 4);
    EXPECT_EQ(Key(VK_RIGHT), 1);
    EXPECT_EQ(region->GetCursorPoint(), 4);
    EXPECT_EQ(Key(VK_ESCAPE), 1);
    EXPECT_FALSE(region->IsCrossShown());
    EXPECT_EQ(Key(VK_ESCAPE), 0);
    EXPECT_EQ(Key(VK_LEFT), 1);
    EXPECT_EQ(region->GetCursorPoint(), 4);
    EXPECT_EQ(region->GetIndexFigure()->GetCursorBar(), 4);
}

// Minute 2 holds 2000300 against a close of 2000000, which gives 2000.30 and a change of 0.30 at
// two decimals. Its volume is the cumulative step from 20 to 30. A plus sign leads the four texts,
// the time included.
TEST_F(IndexTrendKeysTest, TheDataBoxTextsAreTheTimeValueChangeAndVolumeOfTheMinute) {
    const std::vector<CString> texts = region->CursorTexts(2);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "+" + region->FormatTimeLabel(2, 3));
    EXPECT_EQ(texts[1], CString("+2000.30"));
    EXPECT_EQ(texts[2], CString("+0.30"));
    EXPECT_EQ(texts[3], CString("+10"));
}

// A figure that keeps the cross-cursor toggles handed to it.
class ToggleProbe : public CDrawTVolume {
public:
    using CDrawTVolume::CDrawTVolume;
    void ToggleCrossCursor(int asker, CKxView* view) override {
        (void)view;
        askers.push_back(asker);
    }
    std::vector<int> askers;
};

class ProbeRegion : public CCutMajorIndexTrend {
public:
    using CCutMajorIndexTrend::CCutMajorIndexTrend;
    // The region takes ownership of the probe; the returned pointer is good while the region
    // lives.
    ToggleProbe* AddProbe(const CRect& rect) {
        ToggleProbe* probe = AttachFigure(std::make_unique<ToggleProbe>(rect, CRect(), 0), m_pView);
        probe->SetRect(rect, nullptr);
        return probe;
    }
};

// The probe lies at 400 to 500, below the region's own 300 pixels, clear of the other figures.
// HitTestHandle tells the region which figure is under the mouse, so the first -1 reaches nobody
// and the last one reaches the probe.
TEST_F(IndexTrendRegionTest, OnlyANegativeCrossCursorToggleGoesToTheFigureUnderTheMouse) {
    ProbeRegion probed(CRect(0, 0, 400, 300), &view, stock);
    ToggleProbe* probe = probed.AddProbe(CRect(0, 400, 100, 500));
    probed.ToggleCrossCursor(-1, &view);
    EXPECT_TRUE(probe->askers.empty()) << "no figure was under the mouse yet";
    probed.HitTestHandle(50, 450, &view, 0);
    probed.ToggleCrossCursor(0, &view);
    probed.ToggleCrossCursor(1, &view);
    probed.ToggleCrossCursor(-1, &view);
    EXPECT_EQ(probe->askers, std::vector<int>{-1});
}

// An information-index answer of the intraday path for the index.
std::string IndexInfoAnswer(const StockCode& code, const std::vector<std::pair<LONG, LONG>>& times,
                            const std::vector<const char*>& titles) {
    const RequestHeader header = testsupport::AnswerHeaderOf(kPacketInfoIndex, 0, code);
    std::vector<InfoIndexRecord> records;
    for (std::size_t i = 0; i < times.size(); ++i) {
        records.push_back(testsupport::InfoIndexItem(times[i].first, times[i].second, titles[i]));
    }
    // The part before the first semicolon comes back as the key pattern of the browser request.
    return testsupport::InfoIndexAnswer(header, "%s分时资讯路径;资讯;最新;InfoTree.ini", records);
}

// 10:31 is 61 minutes after the opening, so 70 points cover it. Two items fall in that minute; the
// third is of the day before and stays out of the tip, which numbers the two and trims the blanks
// round the first title.
TEST_F(IndexTrendRegionTest, InformationItemsMarkTheirMinuteAndTheTipListsThoseOfTheMinute) {
    std::vector<AnswerPoint> points(70, AnswerPoint{2000100, 10});
    for (std::size_t i = 0; i < points.size(); ++i) points[i].cumulative = static_cast<std::uint32_t>(10 * (i + 1));
    Deliver(BuildAnswer(Answer(points)));
    Deliver(IndexInfoAnswer(code, {{20240503, 103120}, {20240503, 103155}, {20240502, 93500}},
                            {"  公告一 ", "公告二", "昨日"}));
    EXPECT_TRUE(region->IsInfoLoaded());
    ASSERT_NE(region->GetMarkList(), nullptr);
    const int minute = ClockToMinuteIndex(kIndexMarket, 1031);
    ASSERT_GT(minute, 0);
    EXPECT_NE(indextrendtest::FlagsOf(region->GetSeries().PointAt(minute)) & TrendPoint::kHasInfo, 0);
    EXPECT_EQ(indextrendtest::FlagsOf(region->GetSeries().PointAt(minute - 1)) & TrendPoint::kHasInfo, 0);

    CDrawTMajorIndexTrend* index = region->GetIndexFigure();
    const CPoint at(static_cast<int>(index->GetPointX(minute)), index->GetPainter()->GetDrawArea().CenterPoint().y);
    ChartTip tip;
    ASSERT_EQ(region->GetTipText(&tip, 0, at), 1);
    EXPECT_EQ(tip.title, CString("大盘信息地雷"));
    EXPECT_EQ(tip.text, CString("1、公告一\r\n2、公告二"));

    // A double click opens the browser on the marked minute near the
    // cursor, with the group's first item; elsewhere it opens nothing.
    static ChartInfoRequest browsed;
    // Static, so that the lambda reaches it without a capture; emptied here because a static keeps
    // its value when the test is repeated.
    browsed = ChartInfoRequest();
    GetChartServices().openInfoBrowser = [](const ChartInfoRequest& request) { browsed = request; };
    // The cross cursor decides, not the mouse point, which is the same for both double clicks: 40
    // minutes from the mark is too far, 2 is near enough.
    region->MoveCrossCursor(minute + 40, 0, &view);
    EXPECT_EQ(region->OnLButtonDblClk(0, at.x, at.y), 0);
    EXPECT_EQ(browsed.item, nullptr);
    region->MoveCrossCursor(minute + 2, 0, &view);
    EXPECT_EQ(region->OnLButtonDblClk(0, at.x, at.y), 1);
    // The services outlive this test, so the hook is taken out before the next ASSERT can leave
    // early.
    GetChartServices().openInfoBrowser = nullptr;
    ASSERT_NE(browsed.item, nullptr);
    EXPECT_EQ(browsed.item->Title().Trim(), CString("公告一"));
    EXPECT_EQ(browsed.keyPattern, CString("%s分时资讯路径"));
    EXPECT_EQ(browsed.stock, region->GetStockInfo());

    // A new stock asks for its information again.
    region->SetStock(stock);
    EXPECT_FALSE(region->IsInfoLoaded());
}

// One item is sent under two types through ReceiveInfoAnswer: 0x0102 leaves the minute unmarked,
// 0x2103 marks it and makes one group. The loaded flag stays off, so the region still asks for its
// information index.
TEST_F(IndexTrendRegionTest, ThePluginsDatedItemsMarkTheMinutesWithoutCountingAsTheIndex) {
    Deliver(BuildAnswer(Answer(std::vector<AnswerPoint>(70, AnswerPoint{2000100, 10}))));
    const int minute = ClockToMinuteIndex(kIndexMarket, 1031);
    const auto marked = [&] { return (indextrendtest::FlagsOf(region->GetSeries().PointAt(minute)) & TrendPoint::kHasInfo) != 0; };
    const auto deliverInfo = [&](WORD type) {
        const std::string answer = trendtest::InfoPluginAnswer(type, {testsupport::InfoIndexItem(20240503, 103120, "公告")});
        const CommEvent event = testsupport::CompleteAnswerEvent(answer);
        region->ReceiveInfoAnswer(&event, &view);
    };
    deliverInfo(0x0102);
    EXPECT_FALSE(marked()) << "not an answer the plug-in reads";
    deliverInfo(0x2103);
    EXPECT_TRUE(marked());
    ASSERT_NE(region->GetMarkList(), nullptr);
    EXPECT_EQ(region->GetMarkList()->size(), 1u);
    EXPECT_FALSE(region->IsInfoLoaded()) << "the index is still asked for";
}

}  // namespace
