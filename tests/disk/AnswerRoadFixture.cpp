/*
 * Runs a real window on the test's thread as the frame that channel events and server answers end
 * up at, and keeps what it is handed in plain lists a test can compare. Proc finds the frame
 * behind a window handle, passes comm data to the router and finished merges to the login handler,
 * and these call back into the frame's overrides. The online fixtures add a local quote server, an
 * ini profile and a site configuration, which SetUp puts in place before Create() is called.
 */
#include "tests/disk/AnswerRoadFixture.h"

#include <cstring>
#include <map>

#include "comm/ServerFlags.h"
#include "disk/road/InfoServiceAnswers.h"
#include "disk/road/MarketInitWorker.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace disktest {
namespace {

constexpr LPCSTR kStandInFrameClass = "DiskTestStandInFrame";

// Proc is a static callback that gets only a window handle, so this map leads it back to the frame
// object.
std::map<HWND, StandInFrame*>& Frames() {
    static std::map<HWND, StandInFrame*> frames;
    return frames;
}

std::string Bytes(const PacketReader& packet) { return std::string(packet.BytesFrom(0)); }

}  // namespace

StandInFrame::StandInFrame() {
    // A class name can be registered only once per process, so the result is kept in a static that
    // later frames share.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &StandInFrame::Proc;
        cls.lpszClassName = kStandInFrameClass;
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, kStandInFrameClass, "frame", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
    // Messages sent while CreateWindowEx still runs arrive before this entry exists, and Proc
    // leaves them to DefWindowProc.
    Frames()[hwnd_] = this;
}

StandInFrame::~StandInFrame() {
    // The entry goes first: messages sent by DestroyWindow then find no frame and cannot reach an
    // object that is being destroyed.
    Frames().erase(hwnd_);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

ConnectProgress* StandInFrame::OpenProgress() {
    // Counts only the change from closed to open, so two calls in a row count once.
    if (!progressOpen) ++progressOpened;
    progressOpen = true;
    return &progress;
}

void StandInFrame::OnServerNotice(const PacketReader& notice) { notices.push_back(Bytes(notice)); }

void StandInFrame::HandleServerAnswer(const PacketReader& answer) {
    // Recorded before the real handler runs, so the list keeps the order of arrival whatever the
    // handling asks of the frame.
    handled.push_back(Bytes(answer));
    answers.HandleServerAnswer(answer);
}

void StandInFrame::ApplyStockUpdates(const PacketReader& answer) { stockUpdates.push_back(Bytes(answer)); }

void StandInFrame::ImportFormulaFile(const CString& path) {
    formulaFiles.emplace_back(path, plat::ReadFileContents(path.str()).value_or("<missing>"));
}

void StandInFrame::ShowIndexTickers(const PacketReader& answer) { tickers.push_back(Bytes(answer)); }

HWND StandInFrame::CreateCommentaryWindow() {
    if (commentaryCreatable) {
        commentary = CreateWindowEx(0, kStandInFrameClass, "commentary", WS_POPUP, 0, 0, 50, 50, hwnd_, HMENU(),
                                    HINSTANCE(), nullptr);
    }
    return commentary;
}

int StandInFrame::GiveCommentary(const PacketReader& answer) {
    commentaries.push_back(Bytes(answer));
    return commentaryResult;
}

bool StandInFrame::ParseInfoIndexAnswer(const PacketReader&, std::vector<InfoIndexRecord>& records) {
    records = indexRecords;
    return !records.empty();
}

void StandInFrame::OpenInfoBrowser(const InfoPathFields& path, std::vector<InfoIndexRecord> records,
                                   const CString& caption, const StockCode*) {
    Browse browse{path, {}, caption};
    for (const InfoIndexRecord& record : records) browse.titles.push_back(record.Title());
    browsed.push_back(browse);
}

void StandInFrame::StorePushedAnswer(const PacketReader& answer) { stored.push_back(Bytes(answer)); }

// The views take the report as the frame relays it.
void StandInFrame::FanOutPushData(CommEvent& report) { views.push_back(Bytes(PacketReader::Of(&report))); }

LRESULT StandInFrame::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = Frames().find(hwnd);
    if (it == Frames().end()) return DefWindowProc(hwnd, message, wParam, lParam);
    StandInFrame& frame = *it->second;
    if (message == g_msgCommData) return frame.router.OnCommData(wParam, lParam);
    if (message == g_msgVormtek) {
        // The record is wParam + 1 bytes long, so a wParam of 9 copies 10 bytes from lParam.
        frame.forwardedToContainer.emplace_back(reinterpret_cast<const char*>(lParam), wParam + 1);
        return 0;
    }
    if (message != g_msgGetZelMain) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (SubCommandOf(message, wParam)) {
        case kInitialRequestsCommand: frame.initialRequests.push_back(lParam); break;
        case kReloadKeyboardOrderCommand: frame.ReloadKeyboardOrder(); break;
        case kInfoServiceAnsweredCommand: ++frame.infoServiceAnswers; break;
        case kServerConfigMergedCommand:
            // The count and the login handler's part belong to one message, so a test that waits
            // for the count between messages also finds that part done.
            ++frame.mergedJobs;
            frame.router.Login().OnServerConfigMerged(reinterpret_cast<ServerConfigJob*>(lParam));
            break;
        default: break;
    }
    return 0;
}

InfoIndexRecord IndexRecord(const char* title) {
    InfoIndexRecord record;
    // A longer title is cut one byte short of the record's end, and strncpy fills the room after a
    // shorter one with zeros.
    std::strncpy(reinterpret_cast<char*>(record.bytes) + InfoIndexRecord::kTitleOffset, title,
                 InfoIndexRecord::kSize - InfoIndexRecord::kTitleOffset - 1);
    return record;
}

// The event only points into the packet string, so the string must outlive the handling of the
// event.
CommEvent AnswerEvent(const std::string& packet, DWORD connection) {
    CommEvent event;
    event.connection = connection;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    return event;
}

void OnlineFrameTest::SetUp() {
    ChannelTest::SetUp();
    ASSERT_TRUE(quotes_.IsListening());
    profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(&*profile_);
    commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
    commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
}

void OnlineFrameTest::TearDown() {
    ChannelTest::TearDown();
    // The profile is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes away.
    SetApplicationProfile(nullptr);
    StockServerFlags = 0;
}

int OnlineFrameTest::Create() {
    return Manager().CreateChannels(frame_.FrameWindow(), g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                    nullptr);
}

void LoggedInFrameTest::SetUp() {
    OnlineFrameTest::SetUp();
    ASSERT_EQ(Create(), 1);
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return !frame_.initialRequests.empty(); }));
}

}  // namespace disktest
