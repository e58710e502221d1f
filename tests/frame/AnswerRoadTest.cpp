/*
 * Sends server answers into the main window as the transport does and checks which windows hear of
 * them, in what order and with what wParam. The fixture opens a recording page frame; the tests
 * then go through Feed or send an event themselves, and read the recorded messages, the frame's
 * prompts or the program's own state. An answer counts as pushed by comparison with the stock
 * channel's connection, so tests of pushed answers call ConnectStockChannel first. Push receivers,
 * service hooks, channels and market tables outlive a single test, so TearDown or the test itself
 * puts them back.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/ServerFilePacket.h"
#include "comm/SiteConfig.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChannelTextNotice.h"
#include "frame/FrameServices.h"
#include "frame/PushReceivers.h"
#include "frame/ServerNoticeHandler.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CArchive.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "shell/CDialogBarBaseEx.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/FrameBarTable.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "tests/disk/AnswerRoadFixture.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/ui/WaitUntil.h"

// The page view the answers are delivered to.
class CTestCutPage : public CViewCutPage {
    DECLARE_DYNCREATE(CTestCutPage)
};
IMPLEMENT_DYNCREATE(CTestCutPage, CViewCutPage)

// The view the information split bar hosts; it deletes itself, as hosted
// windows do.
class CZelSplitViewInfo : public RecordingWnd {
    // The split bar test never names this class when it makes the bar: the view is found through
    // the registered role and made through its runtime class, which is why it has to be
    // dynamically creatable.
    DECLARE_DYNCREATE(CZelSplitViewInfo)
protected:
    // The window is made on the heap by its runtime class and no test keeps an owning pointer, so
    // the object frees itself once its window is gone. An instance on the stack would break this.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(CZelSplitViewInfo, RecordingWnd)
REGISTER_CLASS_ROLE(CZelSplitViewInfo, ClassRole::kInfoSplitView);

// A frame whose kind delivers its answers to its list of views.
class CListFrame : public CRecordingFrame {
    DECLARE_DYNCREATE(CListFrame)
public:
    // This answer alone separates the frame from its base: with TRUE, FanOutPushData tells the
    // windows in PushViews() and leaves out the active view.
    BOOL UsesPushViewList() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CListFrame, CRecordingFrame)

namespace frametest {
namespace {

using testsupport::AnswerPackets;

// Feed uses this handle by default. Tests that need some other connection pass 0x77, so the two
// values must stay different.
constexpr DWORD kStockChannelHandle = 0x51;

// A receiver that leaves the list when it is told.
class LeavingReceiver : public RecordingWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The list shrinks while the sender is still going through it. The message is passed on to
        // the base class afterwards, so the delivery that caused the leaving is still recorded.
        if (message == g_msgCommData) UnregisterPushReceiver(this);
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

// An alarm list that says whether it waits for data ("Compile Data" 5).
class AlarmListWindow : public RecordingWnd {
public:
    bool waiting = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The question is answered here and does not reach the base class. The other messages, the
        // answers included, take the recording path.
        if (message == g_msgCompileData && wParam == 5) return waiting ? 1 : 0;
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

// The program-wide windows as their subsystems publish them.
struct ProgramWindows {
    // Static members let the service lambdas capture nothing and still read the current handle at
    // each call, so a test can change a window after the hooks are installed.
    static inline HWND browser, alarms, unite, brokers, history;
};

// Twelve copies of one letter make the bodies differ, so a comparison of whole packets tells which
// of several answers arrived.
std::string Quote(WORD type, char mark) { return AnswerPackets::Answer(type, std::string(12, mark)); }

// An account notice (0x0103) for the user with days left.
std::string AccountNotice(const char* user, std::int32_t days) {
    // Value initialisation zeroes the fields not set below, which keeps the bytes of the notice
    // the same from run to run.
    AccountNoticeRecord notice{};
    CopyFixedText(notice.user, sizeof notice.user, user);
    notice.daysLeft = days;
    PacketWriter body;
    body.Put(notice);
    return AnswerPackets::Answer(0x0103, body.Data());
}

// Opens one report page in a recording frame for each test and offers the ways to feed it. The
// view_ pointer belongs to the frame, so it is good for as long as that page is open.
class AnswerRoadTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        // The third argument swaps the frame class for the recording one, whose prompts and
        // zelMain lists the notice tests read.
        frame_ = dynamic_cast<CRecordingFrame*>(
            Open(RUNTIME_CLASS(CTestCutPage), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame)));
        ASSERT_NE(frame_, nullptr);
        view_ = frame_->GetActiveView();
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        // A default-constructed FrameServices carries the original hook. Restoring it here also
        // covers a reminder test that stops early at a failed assertion.
        GetFrameServices().openPromptDialog = FrameServices().openPromptDialog;
        // Channels were created with the frame's window as their target, so they are closed before
        // the base class takes its windows down.
        GetCommDataManager().CloseAllChannels();
        DestroyAllMarketTables();
        PageFrameTest::TearDown();
    }

    // "ZEL Comm Data" with a complete answer, as the transport sends it to
    // the main window; the event afterwards.
    CommEvent Feed(const std::string& packet, DWORD connection = kStockChannelHandle) {
        // The event points into the caller's packet and copies nothing. SendMessage returns after
        // the handling is done, so a temporary string passed to Feed lives long enough; the packet
        // pointer in the returned event is good only while the caller's string exists.
        CommEvent event = disktest::AnswerEvent(packet, connection);
        Main()->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
        return event;
    }
    // Channel 1 of the frame, connected under kStockChannelHandle.
    void ConnectStockChannel() {
        // A single flag is TRUE, and it is the one that brings channel 1 into being; the lookup
        // below asserts that.
        GetCommDataManager().CreateChannels(frame_->m_hWnd, g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                            FALSE, nullptr);
        CommConnection* stock = GetCommDataManager().FindChannelConnection(1);
        ASSERT_NE(stock, nullptr);
        // The handle ties the channel to incoming events. From here on an event with connection
        // 0x51 belongs to channel 1, and one with 0x77 does not.
        stock->SetHandle(kStockChannelHandle);
    }
    // Gives the wParam of every answer the page's view was told of, in the order of arrival: 1 for
    // a pushed answer, 0 otherwise.
    std::vector<WPARAM> ViewOrigins() const {
        std::vector<WPARAM> origins;
        for (const ReceivedMessage& received : ReceivedMessages()) {
            if (received.window == view_->m_hWnd && received.message == g_msgCommData) origins.push_back(received.wParam);
        }
        return origins;
    }

    CRecordingFrame* frame_ = nullptr;
    CWnd* view_ = nullptr;
};

TEST_F(AnswerRoadTest, AnswersThroughTheMainFrameReachTheViewTheStatusWindowAndThePushReceivers) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    ASSERT_NE(status, nullptr);
    RecordingWnd receiver;
    ASSERT_TRUE(receiver.Make(Main()));
    RegisterPushReceiver(&receiver);
    // The second registration of the same window is deliberate. The list keeps duplicates, so one
    // answer reaches this receiver twice, as the expectation with two copies of tickers shows.
    RegisterPushReceiver(&receiver);

    // Index tickers, compressed: the status window takes them, and the
    // view and each registration get the inflated answer.
    const std::string tickers = shelltest::TickerAnswer()
                                    .Record(shelltest::TickerCode(0x1100, "1A0001"), 3030000, 0, {500, 300, 1000, 990, 50, 1000})
                                    .Record(shelltest::TickerCode(0x1200, "2A01"), 10000000, 0, {1, 1, 1, 1, 1, 2})
                                    .Bytes();
    // Kept in a named string because the pointer and length of the returned event are compared
    // with it after the call.
    const std::string compressed = plat::CompressAnswer(tickers);
    const CommEvent seen = Feed(compressed);
    // The 500 is the first count in the record for 1A0001, so the status window must have read the
    // inflated packet and not the compressed one.
    EXPECT_EQ(status->Breadth().Of(0).rising, 500);
    EXPECT_EQ(PacketsOf(view_->m_hWnd), std::vector<std::string>{tickers});
    EXPECT_EQ(PacketsOf(receiver.m_hWnd), (std::vector<std::string>{tickers, tickers}));
    // The sender sees its own packet again.
    EXPECT_EQ(seen.packet, reinterpret_cast<const BYTE*>(compressed.data()));
    EXPECT_EQ(seen.receivedLength, static_cast<LONG>(compressed.size()));

    // A compressed batch holding a batch: each answer on its own, in order.
    ReceivedMessages().clear();
    const std::string first = Quote(0x0201, 'a');
    const std::string second = Quote(0x0202, 'b');
    // The inner batch holds just the second answer. Unpacking has to go down through both levels
    // and yields first, then second, with no batch packet reaching the view.
    Feed(plat::CompressAnswer(AnswerPackets::Batch({first, AnswerPackets::Batch({second})})));
    EXPECT_EQ(PacketsOf(view_->m_hWnd), (std::vector<std::string>{first, second}));

    // A login answer is the login handling's alone.
    ReceivedMessages().clear();
    Feed(AnswerPackets::LoginAnswer(0x0102, 7, 0x0020, 0, ""));
    EXPECT_TRUE(ReceivedMessages().empty());

    // One unregistration takes both entries out.
    EXPECT_EQ(UnregisterPushReceiver(&receiver), 1);
    Feed(first);
    EXPECT_EQ(PacketsOf(view_->m_hWnd), std::vector<std::string>{first});
    EXPECT_TRUE(PacketsOf(receiver.m_hWnd).empty());
    EXPECT_EQ(UnregisterPushReceiver(&receiver), 0) << "the list is empty";
    EXPECT_EQ(UnregisterPushReceiver(nullptr), 0);
}

// With the hypertext status bar on, each login answer shows the option's
// address as it is in the status bar's area, again after a notice moved it;
// the top title's web page keeps its own.
TEST_F(AnswerRoadTest, ALoginAnswerShowsTheInformationAddressInTheStatusBarsArea) {
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览", "40", GetOptionsFilePath());
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览_URL", "http://i.example/%msgid%", GetOptionsFilePath());
    auto* status = dynamic_cast<CDlgToolBarStatus*>(Main()->GetBarTable().Find(CDlgToolBarBase::kStatusBarId));
    ASSERT_NE(status, nullptr);
    CMainFrmTopTitle* title = Main()->GetTopTitleBar();
    ASSERT_NE(title, nullptr);
    // Gives the top title a page of its own, so that a login answer writing to the wrong title bar
    // would show at the end of the test.
    title->SetInfoSiteText("title.htm");
    // Notice 0 comes first and 42 second. Both rounds expect the address with %msgid% still in it,
    // so the login handling must write the option's text without filling in the notice number.
    for (const int notice : {0, 42}) {
        status->ShowStatusInfo(notice);
        // The configuration comes back from its merge with no express list.
        frame_->TakeExpressList({"均线"});
        Feed(AnswerPackets::LoginAnswer(0x0102, 7, 0, 0, ""));
        // The merge finishes some time after Feed returns. The list was filled with one name just
        // before, so finding it empty proves that this round's merge is done and not an earlier
        // one's.
        ASSERT_TRUE(testsupport::WaitUntil([] { return GetPublicFormulaObjects().GetDataSource().ExpressList().empty(); },
                                           "the merged configuration"));
        auto* area = dynamic_cast<CMainFrmTopTitle*>(status->GetHypertextArea());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetSiteText(), CString("http://i.example/%msgid%")) << notice;
    }
    EXPECT_EQ(title->GetSiteText(), CString("title.htm"));
}

// The status window's clock shows the data state: the fraction received
// while an answer arrives on a channel, none once the channel is lost.
TEST_F(AnswerRoadTest, AnAnswerArrivingOnAChannelShowsItsProgressInTheStatusClock) {
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    ASSERT_NE(status, nullptr);
    ConnectStockChannel();
    // The event built from this answer is changed below before it is sent, which is why the test
    // does not go through Feed.
    const std::string answer = Quote(0x0201, 'a') + std::string(80, 'x');
    CommEvent half = disktest::AnswerEvent(answer, kStockChannelHandle);
    half.state = CommEvent::kArriving;
    // The halving is done in whole numbers, so the progress is exactly 0.5 when the total length
    // is even. A change to the answer's size should keep it so.
    half.receivedLength = half.totalLength / 2;
    Main()->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&half));
    EXPECT_FLOAT_EQ(status->Progress(), 0.5F);

    // Only the event code and the connection are set, since a loss carries no packet. The handle
    // must be that of the connected channel for the loss to be matched to it.
    CommEvent lost;
    lost.eventCode = CommEvent::kLost;
    lost.connection = kStockChannelHandle;
    Main()->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&lost));
    EXPECT_FLOAT_EQ(status->Progress(), -1.0F) << "no transfer";
}

TEST_F(AnswerRoadTest, AnAnswerNotOverTheStockChannelReachesTheViewAsAPushedOne) {
    // Sent before any channel exists, so there is no stock connection to differ from and the view
    // is told 0. The same answer after ConnectStockChannel gives 1 for handle 0x77 and 0 for 0x51.
    Feed(Quote(0x0201, 'a'), 0x77);
    ConnectStockChannel();
    Feed(Quote(0x0201, 'a'), 0x77);
    Feed(Quote(0x0201, 'a'), kStockChannelHandle);
    EXPECT_EQ(ViewOrigins(), (std::vector<WPARAM>{0, 1, 0}));
}

TEST_F(AnswerRoadTest, TheInformationSplitBarIsToldWithItselfAsWParam) {
    // Making the bar through its id also makes the view it hosts, which the assertions below
    // depend on before any answer is sent.
    auto* bar = dynamic_cast<CDialogBarBaseEx*>(
        CreateFrameDialogBar(frame_->GetBarTable(), frame_, CKxChildFrame::kInfoSplitBarId));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetView(), nullptr);
    const std::string answer = Quote(0x0201, 'a');
    Feed(answer);
    EXPECT_EQ(PacketsOf(bar->GetView()->m_hWnd), std::vector<std::string>{answer});
    // The last message recorded is the one to the bar's view, because no push receiver or
    // program-wide window is set up here to be told after it.
    EXPECT_EQ(ReceivedMessages().back().wParam, reinterpret_cast<WPARAM>(bar));
}

TEST_F(AnswerRoadTest, TheProgramWideWindowsTakeEachAnswerOnceBetweenTheBarsAndThePushReceivers) {
    RecordingWnd browser;
    AlarmListWindow alarms;
    RecordingWnd unite;
    RecordingWnd brokers;
    RecordingWnd history;
    RecordingWnd receiver;
    ASSERT_TRUE(browser.Make(Main()) && alarms.Make(Main()) && unite.Make(Main()) && brokers.Make(Main()) && history.Make(Main()) &&
                receiver.Make(Main()));
    // These two dialogs take answers only while visible, so they have to be shown before the first
    // round.
    for (CWnd* shown : {&unite, &brokers}) shown->ShowWindow(SW_SHOW);
    ProgramWindows::browser = browser.m_hWnd;
    ProgramWindows::alarms = alarms.m_hWnd;
    ProgramWindows::unite = unite.m_hWnd;
    ProgramWindows::brokers = brokers.m_hWnd;
    ProgramWindows::history = history.m_hWnd;
    FrameServices& services = GetFrameServices();
    services.infoBrowserWindow = [] { return ProgramWindows::browser; };
    services.alarmListWindow = [] { return ProgramWindows::alarms; };
    services.uniteAnalysisWindow = [] { return ProgramWindows::unite; };
    services.brokerListWindow = [] { return ProgramWindows::brokers; };
    services.historyFrameWindow = [] { return ProgramWindows::history; };
    RegisterPushReceiver(&receiver);
    // Lists the windows that were told of an answer, leaving out other recorded messages such as
    // those from showing and hiding. No stock channel is connected in this test, hence the check
    // for a wParam of 0.
    const auto answered = [] {
        std::vector<HWND> windows;
        for (const ReceivedMessage& received : ReceivedMessages()) {
            if (received.message != g_msgCommData) continue;
            windows.push_back(received.window);
            EXPECT_EQ(received.wParam, 0u);
        }
        return windows;
    };

    Feed(Quote(0x0201, 'a'));
    EXPECT_EQ(answered(), (std::vector<HWND>{view_->m_hWnd, browser.m_hWnd, alarms.m_hWnd, unite.m_hWnd,
                                             brokers.m_hWnd, history.m_hWnd, receiver.m_hWnd}));
    // An alarm list waiting for nothing, hidden dialogs and a history
    // window gone get none; the information browser takes answers hidden
    // too.
    browser.ShowWindow(SW_HIDE);
    ReceivedMessages().clear();
    alarms.waiting = false;
    unite.ShowWindow(SW_HIDE);
    brokers.ShowWindow(SW_HIDE);
    // The hook goes on returning this handle after the window is destroyed, so the sender must
    // notice by itself that the handle no longer names a window.
    history.DestroyWindow();
    Feed(Quote(0x0201, 'b'));
    EXPECT_EQ(answered(), (std::vector<HWND>{view_->m_hWnd, browser.m_hWnd, receiver.m_hWnd}));

    // The receiver is a local object and the list is the program's, so it has to leave before the
    // function returns.
    UnregisterPushReceiver(&receiver);
    // A fresh object supplies the original hooks. Without this the next test would be handed
    // handles of windows that are gone.
    const FrameServices defaults;
    services.infoBrowserWindow = defaults.infoBrowserWindow;
    services.alarmListWindow = defaults.alarmListWindow;
    services.uniteAnalysisWindow = defaults.uniteAnalysisWindow;
    services.brokerListWindow = defaults.brokerListWindow;
    services.historyFrameWindow = defaults.historyFrameWindow;
}

TEST_F(AnswerRoadTest, AFrameDeliveringToItsViewListTellsItsLiveViewsInOrderInsteadOfItsView) {
    auto* frame = dynamic_cast<CListFrame*>(Open(RUNTIME_CLASS(CTestCutPage), kPageTypeReport, RUNTIME_CLASS(CListFrame)));
    ASSERT_NE(frame, nullptr);
    RecordingWnd first;
    RecordingWnd gone;
    RecordingWnd last;
    ASSERT_TRUE(first.Make(Main()) && gone.Make(Main()) && last.Make(Main()));
    // The list is in another order than the windows were made in, so the expected result, last and
    // then first, can come only from following the list.
    frame->PushViews() = {last.m_hWnd, gone.m_hWnd, first.m_hWnd};
    gone.DestroyWindow();
    ConnectStockChannel();
    // Opening the frame and making the windows leaves messages behind, so the record is cleared
    // just before the delivery under test.
    ReceivedMessages().clear();
    const std::string answer = Quote(0x0201, 'a');
    CommEvent event = disktest::AnswerEvent(answer, 0x77);
    // Calls the frame directly because the main window would hand the answer on to more than this
    // one frame.
    frame->FanOutPushData(event);
    std::vector<std::pair<HWND, WPARAM>> told;
    for (const ReceivedMessage& received : ReceivedMessages()) {
        if (received.message == g_msgCommData) told.emplace_back(received.window, received.wParam);
    }
    // An answer not over the stock channel is a pushed one (1).
    EXPECT_EQ(told, (std::vector<std::pair<HWND, WPARAM>>{{last.m_hWnd, 1}, {first.m_hWnd, 1}}));
    frame->DestroyWindow();
}

TEST_F(AnswerRoadTest, AReceiverLeavingWhileItIsToldDisturbsNoOther) {
    RecordingWnd first;
    LeavingReceiver leaving;
    RecordingWnd last;
    ASSERT_TRUE(first.Make(Main()) && leaving.Make(Main()) && last.Make(Main()));
    RegisterPushReceiver(&first);
    // The leaving receiver stands in the middle on purpose. If its removal moved the next entry
    // into the place already visited, last would miss the first answer and count 1 where 2 is
    // expected.
    RegisterPushReceiver(&leaving);
    RegisterPushReceiver(&last);
    // A null receiver must do no harm; both rounds of answers below run with this call already
    // made.
    RegisterPushReceiver(nullptr);
    Feed(Quote(0x0201, 'a'));
    Feed(Quote(0x0201, 'b'));
    EXPECT_EQ(PacketsOf(first.m_hWnd).size(), 2u);
    EXPECT_EQ(PacketsOf(leaving.m_hWnd).size(), 1u);
    EXPECT_EQ(PacketsOf(last.m_hWnd).size(), 2u);
    leaving.DestroyWindow();
    // The other two take themselves out here, as the list must not keep pointers to local objects.
    // The leaving one did so during the first answer.
    UnregisterPushReceiver(&first);
    UnregisterPushReceiver(&last);
}

TEST_F(AnswerRoadTest, ATextNoticeShowsItsFirstBytesInThePrompt) {
    struct Case {
        // The number of bytes the notice claims, which may be more or less than the text that
        // follows it. With 4 and "abcdefgh" the prompt is "abcd"; with 40 and "abc" the text ends
        // at its own zero byte.
        std::int32_t length;
        const char* text;
        std::vector<CString> shown;
    };
    // In a double-byte code page each of the two characters in the last case takes two bytes, so a
    // length of 3 cuts the second in half and one character is shown. A length of 0 opens no
    // prompt at all.
    const Case cases[] = {
        {4, "abcdefgh", {"abcd"}},
        {40, "abc", {"abc"}},
        {0, "abc", {}},
        // A cut inside a double-byte character keeps the whole ones.
        {3, "中文", {"中"}},
    };
    for (const Case& c : cases) {
        frame_->prompts.clear();
        // The length is the header's count field, widened to 32 bits.
        Feed(AnswerPackets::Answer(0x0104, std::string(c.text) + '\0', 0, static_cast<SHORT>(c.length)));
        EXPECT_EQ(frame_->prompts, c.shown) << c.text << " " << c.length;
    }
    frame_->prompts.clear();
    // Cutting the packet to 18 bytes takes away the length itself. With nothing to say how much
    // text there is, no prompt is expected.
    Feed(AnswerPackets::Answer(0x0104, "").substr(0, 18));
    EXPECT_TRUE(frame_->prompts.empty()) << "a notice without its length";
}

TEST_F(AnswerRoadTest, MainChannelsFollowTheSiteRecord) {
    SiteConfig config;
    config.mainKindBytes[0] = 1;
    config.mainKindBytes[3] = 1;
    ASSERT_TRUE(GetSiteSettings().WriteSiteConfig(config));
    GetSiteSettings().WriteString("行情站点信息", "Socket/Http/Https_UseProxy", "0");
    struct Case {
        int loginType;
        int channel;
        bool main;
    };
    // Each case gives either a login type or a channel and passes -1 for the other, so the two
    // ways of asking are checked apart from each other.
    for (const Case& c : {Case{-1, 2, true}, Case{-1, 1, false}, Case{0x0108, -1, true}, Case{0x0102, -1, false}}) {
        EXPECT_EQ(IsMainChannel(c.loginType, c.channel), c.main) << c.loginType << " " << c.channel;
    }
}

// Stands outside the test because the prompt hook captures nothing and needs a place to write to.
// The test clears it first, as it keeps its contents between runs.
std::vector<CString> g_reminders;

TEST_F(AnswerRoadTest, TheAccountReminderShowsOnceADayForThirtyDaysOnTheMainChannel) {
    ConnectStockChannel();
    SiteConfig config;
    config.mainKindBytes[0] = 1;
    ASSERT_TRUE(GetSiteSettings().WriteSiteConfig(config));
    GetSiteSettings().WriteString("行情站点信息", "Socket/Http/Https_UseProxy", "0");
    g_reminders.clear();
    GetFrameServices().openPromptDialog = [](CWnd*, const CString& text) {
        g_reminders.push_back(text);
        // The hook stands in for the dialog, so the test can read the text and does not wait for a
        // user.
        return TRUE;
    };
    const WPARAM afterLoad = SubCommand(g_msgGetZelMain, ServerNoticeHandler::kAfterLoadCommand);
    struct Case {
        std::int32_t days;
        DWORD connection;
        std::int64_t laterSeconds;
        std::size_t reminders;
    };
    // The last column is a running total. Notices with 0 and 31 days and one from another
    // connection add nothing and do not use up the day's reminder, since 30 days then gives 1. An
    // hour later the total is still 1, and a further 86400 seconds, one whole day, brings it to 2.
    const Case cases[] = {
        {0, kStockChannelHandle, 0, 0},
        {31, kStockChannelHandle, 0, 0},
        {3, 0x77, 0, 0},
        {30, kStockChannelHandle, 0, 1},
        {1, kStockChannelHandle, 3600, 1},
        {1, kStockChannelHandle, 86400, 2},
    };
    for (const Case& c : cases) {
        // The clock moves on from wherever the case before left it, so the order of the cases
        // matters.
        plat::Clock::SetUnixTime(plat::Clock::UnixTime() + c.laterSeconds);
        frame_->zelMain.clear();
        Feed(AccountNotice("张三", c.days), c.connection);
        // Lets posted messages arrive before the two checks below read what they have caused.
        plat::PumpWaitingMessages();
        EXPECT_EQ(g_reminders.size(), c.reminders) << c.days;
        EXPECT_EQ(frame_->zelMain, std::vector<WPARAM>{afterLoad}) << "the page is asked again in every case";
    }
    // The first reminder comes from the case with 30 days, which ties the number in the text to
    // the notice's own field.
    EXPECT_EQ(g_reminders.front(), "张三您好,您的帐户还有 30 天将要到期，请关注，谢谢！");
}

TEST_F(AnswerRoadTest, AChannelTextNoticeMovesItsChannelToTheServerItNames) {
    ConnectStockChannel();
    // A reference into the live connection, so the checks below see a move without looking the
    // channel up again.
    ServerRecord& record = GetCommDataManager().FindChannelConnection(1)->Record();
    // Text, value and apply flag, then the delivering connection's field.
    auto notice = [](const char* host, WORD port, WORD apply) {
        ChannelTextNotice record{};
        CopyFixedText(record.text, sizeof record.text, host);
        record.value = port;
        record.apply = apply;
        PacketWriter written;
        written.Put(record);
        // The answer builder puts its own header in front, so whatever the record holds before its
        // text field is dropped here; otherwise the header would be there twice.
        return AnswerPackets::Answer(0x010E, written.Data().substr(offsetof(ChannelTextNotice, text)));
    };
    const WPARAM channelText = SubCommand(g_msgGetZelMain, 105);
    Feed(notice("127.0.0.2", 7001, 0), kStockChannelHandle);
    plat::PumpWaitingMessages();
    EXPECT_EQ(frame_->zelMain, std::vector<WPARAM>{channelText});
    // The page is asked again even though the apply flag is 0; the flag decides solely whether the
    // channel's server changes.
    EXPECT_NE(FixedTextView(record.host, sizeof record.host), "127.0.0.2") << "without the apply flag";
    Feed(notice("127.0.0.2", 7001, 1), kStockChannelHandle);
    plat::PumpWaitingMessages();
    EXPECT_EQ(FixedTextView(record.host, sizeof record.host), "127.0.0.2");
    EXPECT_EQ(WORD{record.port}, 7001);
    // Another connection's notice moves no channel; a short one is read
    // as far as it goes.
    Feed(notice("127.0.0.3", 7002, 1), 0x77);
    Feed(notice("127.0.0.4", 7003, 1).substr(0, 30), kStockChannelHandle);
    plat::PumpWaitingMessages();
    EXPECT_EQ(FixedTextView(record.host, sizeof record.host), "127.0.0.2");
}

// A formula file the server sends (an external file named ".fun") is imported into
// the program's formulas without asking, where the charts find it.
TEST_F(AnswerRoadTest, AReceivedFormulaFileJoinsTheProgramsFormulas) {
    CExpression sent;
    sent.SetName("RECEIVED");
    sent.SetKind(CExpression::kTechnical);
    sent.SetSource("R:CLOSE;");
    // The formula manager's file: its signature, version 1 and the formulas.
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << CString("JolenStar Formulas") << LONG{1} << LONG{1};
        sent.Serialize(archive);
        // Closing writes out what the archive still buffers, so the length taken after this block
        // covers the whole file.
        archive.Close();
    }
    const auto size = static_cast<std::size_t>(file.GetLength());
    std::string data(size, '\0');
    // Writing left the position at the end of the file; without going back the read would find
    // nothing.
    file.SeekToBegin();
    file.Read(data.data(), static_cast<UINT>(size));
    PacketWriter answer(testsupport::HeaderOf(kPacketExternFile));
    answer.Bytes(serverfilelayout::kNameAt, "received.fun");
    // The name and the length go to fixed places in the packet and the file's bytes follow them.
    // The length must be that of the data alone, without the header or the name.
    answer.Put(serverfilelayout::kLengthAt, static_cast<std::int32_t>(data.size()));
    answer.Bytes(data);
    Feed(answer.Take());
    const CExpression* received = GetPublicFormulaObjects().FindFormula("RECEIVED", CExpression::kTechnical);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetSource(), "R:CLOSE;");
    // The formulas belong to the whole program, so the received one is removed again to keep it
    // away from other tests.
    GetPublicFormulaObjects().GetFormulaTable(0)->RemoveFormula("RECEIVED", CExpression::kTechnical);
}

}  // namespace
}  // namespace frametest
