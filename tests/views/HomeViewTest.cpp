#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "comm/MarketTables.h"
#include "comm/RequestIndexApi.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "formula/CZelMainBase.h"
#include "formula/ViewParamBlock.h"
#include "foundation/AppPath.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/ProgramInitApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/chart/trend/IndexTrendPackets.h"
#include "tests/comm/MarketFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/ui/UiTest.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/views/HomeStartFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CFLHomeView.h"
#include "views/CViewBlockPage.h"

namespace {

// A chart object of a pane that notes the answers it gets, or fails on
// them.
class AnswerProbe : public CKxDrawObj {
public:
    AnswerProbe(std::vector<std::string>* log, std::string name, bool fails)
        : log_(log), name_(std::move(name)), fails_(fails) {}
    void OnAnswer(const PacketReader&, CKxView*) override {
        log_->push_back(name_);
        if (fails_) throw std::runtime_error("pane failed");
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
    bool fails_;
};

class HomeViewTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        AddIndexMarkets();
        frame_ = viewtest::OpenLinkedPage("CFLHomeView", kPageTypeBlockHot, &template_);
        ASSERT_NE(frame_, nullptr);
        // The first pane becomes the active view; the home view is the
        // frame's pane.
        view_ = dynamic_cast<CFLHomeView*>(frame_->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->GetSplitter(), nullptr);
        Pump();
    }
    void TearDown() override {
        if (frame_) frame_->DestroyWindow();
        PageAppTest::TearDown();
    }

    // The upper index of the trend panes exists, the lower one not.
    virtual void AddIndexMarkets() {
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
    }

    CViewBlockPage* Pane(int row, int col, CFLHomeView* view = nullptr) {
        return dynamic_cast<CViewBlockPage*>((view ? view : view_)->GetSplitter()->GetPane(row, col));
    }
    LRESULT Send(const CommEvent& event, CFLHomeView* view = nullptr) {
        return (view ? view : view_)->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    }
    static CommEvent Answer(DWORD code = CommEvent::kAnswerData, ULONG_PTR state = CommEvent::kComplete,
                            const BYTE* packet = kPacket) {
        CommEvent event;
        event.eventCode = code;
        event.state = state;
        event.packet = packet;
        event.totalLength = event.receivedLength = packet != nullptr ? sizeof kPacket : 0;
        return event;
    }
    // Puts a probe in each pane; the one at failing throws.
    void ProbePanes(int failingRow = -1, int failingCol = -1, CFLHomeView* view = nullptr) {
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                const std::string name = std::to_string(row) + std::to_string(col);
                probes_.push_back(std::make_unique<AnswerProbe>(&answers_, name, row == failingRow && col == failingCol));
                // A pane hands its answers to its objects while it shows
                // a chart.
                CViewBlockPage* pane = Pane(row, col, view);
                pane->ClearTableWindow();
                // Outside a page frame the pane has no main data of its own.
                if (pane->GetMainData() == nullptr) pane->SetMainData(&mainData_);
                ViewParamBlock index;
                index.pageWord = pageword::kShanghaiIndexTrend;
                index.stockCode = shelltest::TickerCode(0x1100, "1A0001");
                pane->OpenPage(index, TRUE, TRUE, 0, 0, FALSE);
                pane->AddObject(probes_.back().get());
            }
        }
    }
    void Tick() {
        plat::Clock::Advance(CFLHomeView::kTimerDelayMs);
        Pump();
    }

    // A whole push (0x0A01): pushes belong to every request.
    static constexpr BYTE kPacket[20] = {0x01, 0x0A};
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CLinkedPageFrame* frame_ = nullptr;
    CFLHomeView* view_ = nullptr;
    std::vector<std::string> answers_;
    // The panes only list their chart objects.
    std::vector<std::unique_ptr<AnswerProbe>> probes_;
    CZelMainBase mainData_;
};

TEST_F(HomeViewTest, OpensFourBlockPanesInAStyleFourSplitter) {
    ST_SplitterWnd* splitter = view_->GetSplitter();
    EXPECT_EQ(splitter->GetSplitterStyle(), CFLHomeView::kSplitterStyle);
    EXPECT_EQ(splitter->GetDlgCtrlID(), static_cast<int>(CFLHomeView::kSplitterId));
    ASSERT_EQ(splitter->GetRowCount(), 2);
    ASSERT_EQ(splitter->GetColumnCount(), 2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            CViewBlockPage* pane = Pane(row, col);
            ASSERT_NE(pane, nullptr) << row << col;
            // Each pane is one of the frame's page views, once.
            EXPECT_EQ(std::count(frame_->PageViews().begin(), frame_->PageViews().end(), pane->GetSafeHwnd()), 1);
        }
    }
    // The left column and the upper row take their initial 300 pixels.
    int size = 0, least = 0;
    splitter->GetColumnInfo(0, size, least);
    EXPECT_EQ(size, 300);
    splitter->GetRowInfo(0, size, least);
    EXPECT_EQ(size, 300);
    int row = -1, col = -1;
    EXPECT_EQ(splitter->GetActivePane(&row, &col), Pane(0, 0));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
}

TEST_F(HomeViewTest, EachPaneHasABlockOfItsOwn) {
    const PageInfo& upper = *Pane(0, 0)->CKxView::GetPageInfo();
    EXPECT_EQ(upper.pageWord, pageword::kRankingTable);
    EXPECT_EQ(upper.secondWord, CFLHomeView::kUpperTableValue);
    EXPECT_EQ(upper.stockCode.marketType, CFLHomeView::kUpperTableMarket);
    EXPECT_EQ(upper.GetText(), "");
    EXPECT_TRUE(Pane(0, 0)->IsPageMode(2));
    EXPECT_TRUE(Pane(0, 0)->TestViewFlags(viewflag::kNested));
    const PageInfo& upperTrend = *Pane(0, 1)->CKxView::GetPageInfo();
    EXPECT_EQ(upperTrend.stockCode.marketType, 0x1100);
    EXPECT_EQ(upperTrend.CodeText(), "1A0001");
    EXPECT_EQ(upperTrend.secondWord, 0u);
    EXPECT_EQ(upperTrend.GetText(), "");
    EXPECT_FALSE(Pane(0, 1)->IsPageMode(2));
    // The missing lower index leaves its pane empty instead of showing the
    // upper index again.
    const PageInfo& lowerTrend = *Pane(1, 1)->CKxView::GetPageInfo();
    EXPECT_EQ(lowerTrend.CodeText(), "");
    EXPECT_NE(lowerTrend.stockCode.marketType, 0x1100);
}

TEST_F(HomeViewTest, TimersRunTheStartThroughItsStates) {
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateBuilt);
    // An answer before the page has loaded starts nothing.
    EXPECT_EQ(Send(Answer()), -2);
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateBuilt);
    Tick();
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded);
    Tick();
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded);
    EXPECT_EQ(Send(Answer()), -2);
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateStarted);
    EXPECT_EQ(Send(Answer()), -2);
    Tick();
    Tick();
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateStarted);
}

TEST_F(HomeViewTest, AnAnswerOfTheFramesOfflineProviderDoesNotFinishTheStart) {
    OfflineProviderTarget local(frame_->m_hWnd);
    ASSERT_NE(local.Session(), 0U);
    Tick();
    ASSERT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded);
    CommEvent offline = Answer();
    offline.connection = local.Session();
    EXPECT_EQ(Send(offline), -2);
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded) << "the frame takes it";
    EXPECT_EQ(Send(Answer()), -2);
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateStarted);
}

TEST_F(HomeViewTest, OnlyCompleteDataAnswersReachThePanes) {
    ProbePanes();
    Tick();
    const struct {
        const char* name;
        CommEvent event;
    } ignored[] = {
        {"login answer", Answer(CommEvent::kLoginAnswer)},
        {"still arriving", Answer(CommEvent::kAnswerData, CommEvent::kArriving)},
        {"no data", Answer(CommEvent::kAnswerData, CommEvent::kComplete, nullptr)},
    };
    for (const auto& c : ignored) EXPECT_EQ(Send(c.event), 0) << c.name;
    EXPECT_EQ(view_->SendMessage(g_msgCommData, 0, 0), 0);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateLoaded);
    EXPECT_EQ(Send(Answer()), -2);
    EXPECT_EQ(answers_, (std::vector<std::string>{"00", "01", "10", "11"}));
}

TEST_F(HomeViewTest, AFailingPaneEndsTheRoundButNotTheStart) {
    ProbePanes(0, 1);
    Tick();
    EXPECT_EQ(Send(Answer()), -2);
    EXPECT_EQ(answers_, (std::vector<std::string>{"00", "01"}));
    EXPECT_EQ(view_->GetStartState(), CFLHomeView::kStateStarted);
}

// How often the batches sent hold the request of the pane's index chart.
int CountChartRequests(const std::vector<frametest::OfflineHandOff>& handed, CViewBlockPage* pane) {
    auto* chart = dynamic_cast<CCutMajorIndexTrend*>(pane->GetCurrentRegion());
    if (chart == nullptr) return 0;
    // The key and the index's code.
    const std::string request = chart->BuildRequests(0, nullptr).substr(4, 12);
    int count = 0;
    for (const frametest::OfflineHandOff& batch : handed) {
        for (std::size_t at = batch.packet.find(request); at != std::string::npos;
             at = batch.packet.find(request, at + 1)) {
            ++count;
        }
    }
    return count;
}

TEST_F(HomeViewTest, TheIndexPaneWhoseIndexExistsShowsItsChartAndAsksForItsDay) {
    frametest::RecordingOfflineTarget offline;
    Tick();
    plat::Clock::Advance(kRequestDelayMs);
    Pump();
    EXPECT_EQ(CountChartRequests(offline.handed, Pane(0, 1)), 1);
    EXPECT_NE(dynamic_cast<CCutMajorIndexTrend*>(Pane(0, 1)->GetCurrentRegion()), nullptr);
    EXPECT_EQ(Pane(1, 1)->GetCurrentRegion(), nullptr);
}

class HomeViewBothIndexesTest : public HomeViewTest {
protected:
    // Both indexes, in markets that trade today.
    void AddIndexMarkets() override {
        commtest::MarketBuilder(0x1100).SubMarket("指数", 0, {{"1A0001", "上证指数", 3000000}}).Periods({{570, 690}, {780, 900}}, 240).Register();
        commtest::MarketBuilder(0x1200).SubMarket("指数", 0, {{"2A01", "深证成指", 9000000}}).Periods({{570, 690}, {780, 900}}, 240).Register();
    }

    CCutMajorIndexTrend* Chart(int row) { return dynamic_cast<CCutMajorIndexTrend*>(Pane(row, 1)->GetCurrentRegion()); }
    // The region's day of two minutes, stamped with the index now current.
    void AnswerDay(int row) {
        CCutMajorIndexTrend* chart = Chart(row);
        indextrendtest::AnswerSpec spec;
        spec.type = 0x0702;
        spec.requestIndex = static_cast<BYTE>(GetCurrentRequestIndex());
        spec.key = chart->GetRequestKey();
        spec.code = chart->GetStockInfo()->code;
        spec.points = {{3000000, 10, 0, 5, 1}, {3001000, 20, 0, 4, 2}};
        const std::string packet = indextrendtest::BuildAnswer(spec);
        CommEvent event = Answer(CommEvent::kAnswerData, CommEvent::kComplete, reinterpret_cast<const BYTE*>(packet.data()));
        event.totalLength = static_cast<LONG>(packet.size());
        event.receivedLength = event.totalLength;
        Send(event);
    }
};

TEST_F(HomeViewBothIndexesTest, TheLoadedPageAsksForEveryPanesDataInOneRequestSoEveryAnswerIsTaken) {
    frametest::RecordingOfflineTarget offline;
    ASSERT_NE(Chart(0), nullptr);
    ASSERT_NE(Chart(1), nullptr);
    // Opening the panes asks nothing of the index charts; the loaded page
    // asks for all of them at once.
    Tick();
    EXPECT_EQ(CountChartRequests(offline.handed, Pane(0, 1)) + CountChartRequests(offline.handed, Pane(1, 1)), 0);
    plat::Clock::Advance(kRequestDelayMs);
    Pump();
    std::vector<std::string> batches;
    for (const frametest::OfflineHandOff& batch : offline.handed) {
        if (CountChartRequests({batch}, Pane(0, 1)) + CountChartRequests({batch}, Pane(1, 1)) > 0) {
            batches.push_back(batch.packet);
        }
    }
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(CountChartRequests(offline.handed, Pane(0, 1)), 1);
    EXPECT_EQ(CountChartRequests(offline.handed, Pane(1, 1)), 1);
    // Both answers carry the one request's index and both charts take them.
    AnswerDay(0);
    AnswerDay(1);
    EXPECT_EQ(Chart(0)->GetSeries().GetFilledCount(), 2);
    EXPECT_EQ(Chart(1)->GetSeries().GetFilledCount(), 2);
}

TEST_F(HomeViewTest, APaneSendsThePanesRequestsTogetherAndTheHomeViewNone) {
    // The start's own requests are out of the way.
    Tick();
    plat::Clock::Advance(kRequestDelayMs);
    Pump();
    frametest::RecordingOfflineTarget offline;
    ProbePanes();
    CViewCutPage::PageRequestParams params{};
    EXPECT_EQ(view_->RequestPageData(CViewCutPage::kRequestLinkedAndOwn, nullptr, &params), 0);
    // Without parameters the requests are built but not sent.
    const int views = static_cast<int>(frame_->PageViews().size());
    EXPECT_EQ(Pane(0, 0)->RequestPageData(CViewCutPage::kRequestLinkedAndOwn, nullptr, nullptr), views);
    Tick();
    EXPECT_TRUE(offline.handed.empty());
    // Each pane's request goes once.
    EXPECT_EQ(Pane(0, 0)->RequestPageData(CViewCutPage::kRequestLinkedAndOwn, nullptr, &params), views);
    Tick();
    // Each pane's index chart asks for its day once.
    int marks = 0;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) marks += CountChartRequests(offline.handed, Pane(row, col));
    }
    EXPECT_EQ(marks, 4);
    DiscardPendingRequests();
}

TEST_F(HomeViewTest, AViewOutsideAPageFrameStaysBuilt) {
    auto* plain = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CFLHomeView);
    ASSERT_TRUE(plain->Create(nullptr, "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0, &context));
    plain->InitialUpdateFrame(nullptr, TRUE);
    auto* view = dynamic_cast<CFLHomeView*>(plain->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSplitter(), nullptr);
    ProbePanes(-1, -1, view);
    Tick();
    EXPECT_EQ(view->GetStartState(), CFLHomeView::kStateBuilt);
    // Its answers still reach the panes.
    EXPECT_EQ(Send(Answer(), view), -2);
    EXPECT_EQ(answers_, (std::vector<std::string>{"00", "01", "10", "11"}));
    Tick();
    EXPECT_EQ(view->GetStartState(), CFLHomeView::kStateBuilt);
    plain->DestroyWindow();
}

}  // namespace

namespace {

// The start page is the home page; its fixture starts the program.
class HomeStartPageTest : public viewtest::HomeStartFixture {
protected:
    CViewBlockPage* Pane(int row, int col) {
        return dynamic_cast<CViewBlockPage*>(view_->GetSplitter()->GetPane(row, col));
    }
    CCutMajorIndexTrend* Chart(int row) { return dynamic_cast<CCutMajorIndexTrend*>(Pane(row, 1)->GetCurrentRegion()); }
};

// The start page's views take their first update with the market tables
// read and the offline provider there, so its index charts show their
// indexes and draw their day once the loaded page asks for its data.
TEST_F(HomeStartPageTest, TheStartPageShowsItsIndexesAndDrawsTheirDay) {
    for (int row = 0; row < 2; ++row) {
        ASSERT_NE(Chart(row), nullptr) << row;
        EXPECT_NE(Pane(row, 1)->CKxView::GetPageInfo()->CodeText(), "") << row;
    }
    plat::Clock::Advance(CFLHomeView::kTimerDelayMs);
    Pump();
    plat::Clock::Advance(kRequestDelayMs);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return Chart(0)->GetSeries().GetFilledCount() > 0 && Chart(1)->GetSeries().GetFilledCount() > 0; },
        "both index days"));
}

}  // namespace
