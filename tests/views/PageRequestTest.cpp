#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartPointInfo.h"
#include "chart/core/PageInfo.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/StockLookup.h"
#include "frame/CChildFrame.h"
#include "frame/CFrameMainLink.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCreateContext.h"
#include "platform/base/ByteReader.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/win/WindowApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/AnalysisPageFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CKxSplitViewBase.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace pagerequesttest {

// What the regions of the views were handed, each line led by its view's
// name.
std::vector<std::string>& RegionLog() {
    static std::vector<std::string> log;
    return log;
}

// The region of the Shanghai and Shenzhen index page, under a name of its
// own; the tests register it for the kind.
class SHSZIndexStandIn : public CKxDrawObj {
    DECLARE_DYNCREATE(SHSZIndexStandIn)
public:
    // It is listed by the view it is attached to.
    int AttachToView(CKxView* view, BOOL addSelf) override {
        SetView(view);
        if (addSelf) view->AddObject(this);
        return 1;
    }
    void OnAnswer(const PacketReader&, CKxView* view) override {
        Note(view, "answer");
        if (HWND doomed = std::exchange(CloseOnAnswer(), nullptr)) ::DestroyWindow(doomed);
    }
    // A window the next answer handled closes.
    static HWND& CloseOnAnswer() {
        static HWND window = nullptr;
        return window;
    }
    void OnInfoAnswer(const PacketReader&, CKxView* view) override { Note(view, "info"); }
    int OnDragData(WPARAM kind, LPARAM data) override {
        const auto* record = reinterpret_cast<const RegionDropRecord*>(data);
        const std::string text =
            "drop " + std::to_string(kind) + " " + std::to_string(record->kind) + " " + std::to_string(record->data);
        Note(GetView(), text);
        return 9;
    }
    int OnCommand(UINT id) override {
        Note(GetView(), "command " + std::to_string(id));
        return 1;
    }
    void OnCompileUpdate(CKxView* view, WPARAM, LPARAM) override { Note(view, "compiled"); }
    int GetPointInfo(CPoint point, CKxView* view, ChartPointInfo* info) override {
        Note(view, "point " + std::to_string(point.x) + "," + std::to_string(point.y));
        info->price = 12.5;
        return 1;
    }
    CStockInfo* SetStock(CStockInfo* stock) override {
        Note(GetView(), std::string("stock ") + (stock ? static_cast<LPCTSTR>(stock->code.GetCode()) : ""));
        return stock;
    }

protected:
    static void Note(CKxView* view, const std::string& text);
};
IMPLEMENT_DYNCREATE(SHSZIndexStandIn, CKxDrawObj)

// The star field region, a chart page's.
class StarFieldStandIn : public SHSZIndexStandIn {
    DECLARE_DYNCREATE(StarFieldStandIn)
};
IMPLEMENT_DYNCREATE(StarFieldStandIn, SHSZIndexStandIn)

// The content of a unit: a page view whose region asks for its stock.
class CRequestView : public CViewCutPage {
    DECLARE_DYNCREATE(CRequestView)
public:
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override {
        RequestHeader header;
        header.type = kPacketQuotes;
        header.requestIndex = static_cast<BYTE>(requestIndex);
        header.route = 1 << 2;
        PacketWriter packet(header);
        packet.Bytes(name);
        if (stock) stocks->push_back(stock);
        return packet.Take();
    }
    BOOL IsRightPane() override { return rightPane; }

    std::string name;
    const CStockInfo* stock = nullptr;
    BOOL rightPane = FALSE;
};
IMPLEMENT_DYNCREATE(CRequestView, CViewCutPage)

void SHSZIndexStandIn::Note(CKxView* view, const std::string& text) {
    auto* page = dynamic_cast<CRequestView*>(view);
    RegionLog().push_back((page ? page->name : std::string("?")) + " " + text);
}

// A table window that answers every report with 5.
class AnswerTable : public CPageTableWnd {
public:
    LRESULT RelayReport(WPARAM, const CommEvent*) override {
        RegionLog().push_back("table answer");
        return 5;
    }
};

namespace {

constexpr UINT kSplitterId = 0xE900 + 40;

// A split analysis page with three units side by side, each holding a
// view that asks for its name.
class PageRequestTest : public viewstest::AnalysisPageTest {
protected:
    // The report of a whole push (0x0A01): pushes belong to every request.
    static CommEvent PushAnswer() {
        static constexpr BYTE kPush[20] = {0x01, 0x0A};
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.packet = kPush;
        event.totalLength = event.receivedLength = sizeof kPush;
        return event;
    }
    // Stand in for the program's regions while the test runs.
    const RegionKinds::Registration indexKind_{
        RegionClass{.className = "SHSZIndexStandIn", .kind = RegionKind::kSHSZIndex}};
    const RegionKinds::Registration starFieldKind_{
        RegionClass{.className = "StarFieldStandIn", .kind = RegionKind::kStarField}};
    void SetUp() override {
        AnalysisPageTest::SetUp();
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 0}});
        frame_ = OpenAnalysisPage(RUNTIME_CLASS(CLinkedPageFrame), RUNTIME_CLASS(CViewCutPage));
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(splitter_.CreateStatic(frame_, 1, 3, WS_CHILD | WS_VISIBLE, kSplitterId));
        // The frame's own view lies under the units: the page's views are
        // the units' views.
        frame_->PageViews().clear();
        for (int col = 0; col < 3; ++col) {
            CCreateContext context;
            ASSERT_TRUE(splitter_.CreateView(0, col, RUNTIME_CLASS(CKxSplitViewBase), CSize(160, 300), &context));
            auto* unit = dynamic_cast<CKxSplitViewBase*>(splitter_.GetPane(0, col));
            PageInfo page;
            page.pageWord = 3;
            CKxSplitViewBase::UnitContent content{RUNTIME_CLASS(CRequestView), "内容", 40531, &page};
            views_[col] = dynamic_cast<CRequestView*>(unit->InsertContent(content));
            ASSERT_NE(views_[col], nullptr);
            views_[col]->name = "view" + std::to_string(col);
            frame_->AddPageView(views_[col]);
        }
        // What the shown content asked for is not the tests' business.
        DiscardPendingRequests();
        offline_.handed.clear();
        RegionLog().clear();
        Pump();
    }
    void TearDown() override {
        GetCommDataManager().CloseAllChannels();
        DiscardPendingRequests();
        AnalysisPageTest::TearDown();
    }
    // The bodies of the quote requests handed to the offline provider.
    std::vector<std::string> SentBodies() const {
        std::vector<std::string> bodies;
        for (const frametest::OfflineHandOff& handed : offline_.handed) {
            plat::ByteReader in(handed.packet);
            if (in.U16() != kPacketBatch) continue;
            in.Skip(14);
            const WORD count = in.U16();
            std::vector<WORD> sizes;
            for (WORD i = 0; i < count; ++i) sizes.push_back(in.U16());
            std::size_t at = kBatchLengthsAt + 2u * count;
            for (WORD size : sizes) {
                const std::string entry = handed.packet.substr(at, size);
                if (entry.size() > 20 && entry[0] == 0x01 && entry[1] == 0x02) bodies.push_back(entry.substr(20));
                at += size;
            }
        }
        return bodies;
    }

    // The views show the index page, each with its region.
    void ShowCharts() {
        PageInfo page;
        page.pageWord = 34;
        page.stockCode = shelltest::TickerCode(0x1201, "000001");
        for (CRequestView* view : views_) view->OpenPage(page, TRUE, TRUE, 0, 0, FALSE);
        ASSERT_NE(dynamic_cast<SHSZIndexStandIn*>(views_[2]->GetCurrentRegion()), nullptr);
        RegionLog().clear();
    }

    CChildFrame* frame_ = nullptr;
    ST_SplitterWnd splitter_;
    CRequestView* views_[3] = {};
    frametest::RecordingOfflineTarget offline_;
};

TEST_F(PageRequestTest, TheLinkedViewsRequestsLeaveTogetherOnlyForAStock) {
    CStockInfo* stock = FindStock("000001", 0, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    views_[1]->stock = stock;
    // Kind 13 asks the other units only, which both show the stock.
    EXPECT_EQ(views_[0]->RequestPageData(CViewCutPage::kRequestLinked, stock, nullptr), 2);
    EXPECT_EQ(SentBodies(), (std::vector<std::string>{"view1", "view2"}));
    EXPECT_EQ(CViewCutPage::GetCurrentPageStock(), stock->code);

    // Kind 41 asks this view too; a unit left out is not asked.
    offline_.handed.clear();
    views_[2]->SetViewFlags(0x800, FALSE);
    views_[0]->RequestPageData(CViewCutPage::kRequestWithoutShowing, stock, nullptr);
    EXPECT_EQ(SentBodies(), (std::vector<std::string>{"view1", "view0"}));

    // Without a stock the requests are built but not sent.
    offline_.handed.clear();
    views_[0]->RequestPageData(CViewCutPage::kRequestLinkedAndOwn, nullptr, nullptr);
    plat::Clock::Advance(1000);
    Pump();
    EXPECT_TRUE(offline_.handed.empty());
}

// The linked units' requests subscribe the page's whole push list: the
// stock of the unit that asked them stays pushed.
TEST_F(PageRequestTest, LinkedRequestsKeepEveryUnitsStockPushed) {
    CStockInfo* stock = FindStock("000001", 0, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    views_[0]->stock = stock;
    auto* frame = dynamic_cast<CKxChildFrame*>(frame_);
    ASSERT_NE(frame, nullptr);
    frame->m_nPageType = kPageTypeSplit;
    views_[0]->RequestPageData(CViewCutPage::kRequestLinked, stock, nullptr);
    EXPECT_EQ(offline_.SubscribedCodes(), std::vector<StockCode>{stock->code});
}

// Content put into a unit is shown and asks for its stock's data at once,
// as a tab chosen does (a panel asks for nothing while it opens).
TEST_F(PageRequestTest, ContentPutIntoAUnitAsksForItsStocksData) {
    auto* unit = dynamic_cast<CKxSplitViewBase*>(splitter_.GetPane(0, 0));
    ASSERT_NE(unit, nullptr);
    PageInfo page;
    page.pageWord = 3;
    page.stockCode = shelltest::TickerCode(0x1201, "000001");
    ASSERT_NE(unit->InsertContent({RUNTIME_CLASS(CRequestView), "内容", 40531, &page}), nullptr);
    plat::Clock::Advance(1000);
    Pump();
    EXPECT_FALSE(offline_.handed.empty());
}

TEST_F(PageRequestTest, AfterALoadTheActivePageViewAsksAgainWithItsLinkedViews) {
    ShowCharts();
    auto* frame = dynamic_cast<CKxChildFrame*>(frame_);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ViewOfPage(ActivePage(frame)), nullptr);
    // The frame's main data link is every page view's main data.
    for (CRequestView* view : views_) EXPECT_EQ(view->GetMainData(), &frame->MainLink());
    // A split analysis page asks the same way.
    frame->m_nPageType = kPageTypeSplit;
    SetPageIdle(FALSE);
    frame->MainLink().OnAfterLoad();
    EXPECT_TRUE(SentBodies().empty()) << "while a page file opens";
    SetPageIdle(TRUE);
    frame->MainLink().OnAfterLoad();
    EXPECT_EQ(SentBodies(), (std::vector<std::string>{"view0", "view1", "view2"}));
}

// The frame builds one batch of every unit of a split analysis page, of
// the active page view elsewhere; without a packet list only the stocks.
TEST_F(PageRequestTest, TheFrameBuildsTheRequestsOfAllUnitsOfASplitAnalysisPage) {
    CStockInfo* stock = FindStock("000001", 0, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    views_[1]->stock = stock;
    auto* frame = dynamic_cast<CKxChildFrame*>(frame_);
    ASSERT_NE(frame, nullptr);
    const auto bodies = [](const std::vector<std::string>& packets) {
        std::vector<std::string> names;
        for (const std::string& packet : packets) names.push_back(packet.substr(20));
        return names;
    };
    auto& link = dynamic_cast<CFrameMainLink&>(frame->MainLink());
    frame->m_nPageType = kPageTypeSplit;
    StockRecordList stocks;
    std::vector<std::string> packets;
    EXPECT_EQ(link.BuildReportRequests(stocks, 9, &packets), 1);
    EXPECT_EQ(bodies(packets), (std::vector<std::string>{"view0", "view1", "view2"}));
    EXPECT_EQ(stocks, StockRecordList{stock});
    EXPECT_EQ(packets[0][2], 9) << "under the index given";

    stocks.clear();
    EXPECT_EQ(link.BuildReportRequests(stocks, 9, nullptr), 1);

    // The order bar's stocks come after the page's, only in the builder
    // that asks for them.
    static CStockInfo order;
    const CStockInfo* ordered = &order;
    GetFrameServices().orderBarStocks = [] { return StockRecordList{nullptr, &order}; };
    stocks.clear();
    EXPECT_EQ(link.BuildReportRequests(stocks, 9, nullptr), 2);
    EXPECT_EQ(stocks, (StockRecordList{stock, ordered}));
    stocks.clear();
    EXPECT_EQ(link.BuildReportRequestsEx(stocks, 9, nullptr), 1);
    GetFrameServices().orderBarStocks = FrameServices().orderBarStocks;

    frame->m_nPageType = kPageTypeQuote;
    frame->SetActiveView(views_[2]);
    stocks.clear();
    packets.clear();
    EXPECT_EQ(link.BuildReportRequests(stocks, 9, &packets), 0);
    EXPECT_EQ(bodies(packets), std::vector<std::string>{"view2"});
}

TEST_F(PageRequestTest, AnAnswerReachesTheShownContentOfEveryViewOfThePage) {
    ShowCharts();
    CommEvent event = PushAnswer();
    views_[2]->GetCurrentRegion()->Show(FALSE, views_[2]);
    EXPECT_EQ(views_[1]->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event)), -2);
    // A hidden region takes nothing.
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view1 answer", "view0 answer"}));

    // A view that hosts its table window hands the answer to the table.
    AnswerTable table;
    ASSERT_TRUE(table.Create(nullptr, "", WS_CHILD, CRect(), views_[0], 101));
    views_[0]->SetTableWindow(&table);
    RegionLog().clear();
    EXPECT_EQ(views_[0]->DeliverAnswer(0, &event), 5);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"table answer"}));
    views_[0]->ClearTableWindow();
    // The right-hand pane takes an answer once, listed or not.
    views_[1]->rightPane = TRUE;
    views_[0]->LinkView(views_[1]);
    RegionLog().clear();
    views_[0]->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 answer", "view1 answer"}));
    // The stock and price under a point are the main region's; nothing
    // without a record.
    RegionLog().clear();
    ChartPointInfo point;
    EXPECT_EQ(views_[0]->RelayContentCall(0, 30, 40, nullptr), 0);
    EXPECT_EQ(views_[0]->RelayContentCall(0, 30, 40, &point), 1);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 point 30,40"}));
    EXPECT_EQ(point.price, 12.5);
    // A view without content takes nothing.
    views_[1]->DeleteContents();
    EXPECT_EQ(views_[1]->DeliverAnswer(0, &event), 0);
}

TEST_F(PageRequestTest, TheUnitTheFrameHandsAnAnswerToPassesItToEveryViewOnce) {
    ShowCharts();
    CommEvent event = PushAnswer();
    // The frame hands its answers to the page's first view, here a unit.
    splitter_.GetPane(0, 0)->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 answer", "view1 answer", "view2 answer"}));
}

TEST_F(PageRequestTest, AViewClosedWhileTheAnswerIsHandedOutIsSkipped) {
    ShowCharts();
    CommEvent event = PushAnswer();
    views_[1]->rightPane = TRUE;
    views_[0]->LinkView(views_[1]);
    SHSZIndexStandIn::CloseOnAnswer() = views_[2]->m_hWnd;
    views_[0]->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 answer", "view1 answer"}));
    // The partner of a closed right-hand pane forgets it.
    SHSZIndexStandIn::CloseOnAnswer() = views_[1]->m_hWnd;
    RegionLog().clear();
    views_[0]->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 answer"}));
    EXPECT_NE(views_[0]->GetLinkedRightView(), views_[1]);
}

TEST_F(PageRequestTest, DataDroppedOnThePageGoesToTheFocusViewsRegion) {
    ShowCharts();
    int formulas = 77;
    const LPARAM data = reinterpret_cast<LPARAM>(&formulas);
    const auto drop = [&](WPARAM kind, LPARAM value) {
        return views_[0]->SendMessage(g_msgCompileDragData, kind, value);
    };
    // Only the focus view's region takes data.
    EXPECT_EQ(drop(0x1002, data), 0);
    EXPECT_TRUE(RegionLog().empty());
    frame_->SetFocusView(views_[0]);
    EXPECT_EQ(drop(0x100F, data), 0);
    EXPECT_TRUE(RegionLog().empty());
    EXPECT_EQ(drop(0x1007, data), 0);
    EXPECT_EQ(drop(0x1002, data), 9);
    // Without data the formulas were compiled again.
    EXPECT_EQ(drop(0x1002, 0), 0);
    const std::string address = std::to_string(data);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 drop 4096 14 " + address, "view0 drop 4098 14 " + address,
                                                     "view0 compiled"}));
}

TEST_F(PageRequestTest, ABrokerCommandReachesTheRightHandPanesOfTheLinkedUnits) {
    ShowCharts();
    views_[2]->rightPane = TRUE;
    EXPECT_EQ(views_[0]->BroadcastToSplitViews(29989, 0), 3);
    EXPECT_EQ(views_[0]->BroadcastToSplitViews(29991, 0), 3);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view2 command 29989"}));
}

TEST_F(PageRequestTest, AnInformationAnswerReachesTheObjectsOnlyWhenComplete) {
    ShowCharts();
    GetCommDataManager().CreateChannels(frame_->m_hWnd, g_msgCommData, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                        nullptr);
    CommConnection* info = GetCommDataManager().FindChannelConnection(3);
    ASSERT_NE(info, nullptr);
    info->SetHandle(55);
    views_[0]->LinkView(views_[1]);
    CommEvent event = PushAnswer();
    event.connection = 55;
    event.state = CommEvent::kArriving;
    EXPECT_EQ(views_[0]->DeliverAnswer(0, &event), 0);
    EXPECT_TRUE(RegionLog().empty());
    // Complete: this view's objects, then the right-hand pane's region.
    event.state = CommEvent::kComplete;
    EXPECT_EQ(views_[0]->DeliverAnswer(0, &event), 0);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view0 info", "view1 info"}));
}

TEST_F(PageRequestTest, TheFocusViewKeepsTheRightHandPaneOnItsStock) {
    ShowCharts();
    EXPECT_EQ(views_[0]->SyncFocusView(0, nullptr, nullptr, views_[0]), 0);
    EXPECT_EQ(frame_->GetFocusView(), views_[0]);
    // With the right-hand pane showing its region, the answer is the
    // market of the stock, by default that of the view's region.
    views_[2]->rightPane = TRUE;
    views_[1]->LinkView(views_[2]);
    EXPECT_EQ(views_[1]->SyncFocusView(0, nullptr, nullptr, views_[1]), 0x1201);
    EXPECT_EQ(frame_->GetFocusView(), views_[1]);
    // On a chart page the right-hand pane's region takes the stock; on
    // other pages it is left alone.
    CStockInfo* stock = FindStock("000001", 0, kFindByCode, FALSE);
    RegionLog().clear();
    views_[1]->SyncRightPaneStock(stock);
    EXPECT_TRUE(RegionLog().empty());
    PageInfo starField;
    starField.pageWord = 114;
    views_[1]->OpenPage(starField, TRUE, TRUE, 0, 0, FALSE);
    ASSERT_TRUE(IsChartViewKind(views_[1]->GetPageKind()));
    RegionLog().clear();
    views_[1]->SyncRightPaneStock(stock);
    EXPECT_EQ(RegionLog(), (std::vector<std::string>{"view2 stock 000001"}));
    // A right-hand pane without its region makes it first.
    views_[2]->DeleteContents();
    EXPECT_EQ(views_[1]->SyncFocusView(0, nullptr, nullptr, views_[1]), 0);
}

}  // namespace
}  // namespace pagerequesttest
