#include "tests/disk/AnswerRoadFixture.h"

#include <map>

#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace disktest {
namespace {

constexpr LPCSTR kStandInFrameClass = "DiskTestStandInFrame";

std::map<HWND, StandInFrame*>& Frames() {
    static std::map<HWND, StandInFrame*> frames;
    return frames;
}

std::string Bytes(const BYTE* packet, LONG length) {
    return packet ? std::string(reinterpret_cast<const char*>(packet), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

StandInFrame::StandInFrame() {
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &StandInFrame::Proc;
        cls.lpszClassName = kStandInFrameClass;
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, kStandInFrameClass, "frame", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
    Frames()[hwnd_] = this;
}

StandInFrame::~StandInFrame() {
    Frames().erase(hwnd_);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

ConnectProgress* StandInFrame::OpenProgress() {
    if (!progressOpen) ++progressOpened;
    progressOpen = true;
    return &progress;
}

void StandInFrame::OnServerNotice(const BYTE* packet, CommEvent& event) {
    notices.push_back(Bytes(packet, event.receivedLength));
}

void StandInFrame::HandleServerAnswer(CommEvent& event, LONG length, DWORD) {
    handled.push_back(Bytes(event.packet, length));
}

void StandInFrame::StorePushedAnswer(const BYTE* packet, LONG length) { stored.push_back(Bytes(packet, length)); }

void StandInFrame::FanOutPushData(CommEvent& event) { views.push_back(Bytes(event.packet, event.receivedLength)); }

LRESULT StandInFrame::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = Frames().find(hwnd);
    if (it == Frames().end()) return DefWindowProc(hwnd, message, wParam, lParam);
    StandInFrame& frame = *it->second;
    if (message == g_msgCommData) return frame.router.OnCommData(wParam, lParam);
    if (message != g_msgGetZelMain) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (SubCommandOf(message, wParam)) {
        case kInitialRequestsCommand: frame.initialRequests.push_back(lParam); break;
        case kServerConfigMergedCommand:
            ++frame.mergedJobs;
            frame.router.Login().OnServerConfigMerged(reinterpret_cast<ServerConfigJob*>(lParam));
            break;
        default: break;
    }
    return 0;
}

CommEvent AnswerEvent(const std::string& packet, DWORD connection) {
    CommEvent event;
    event.connection = connection;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    return event;
}

}  // namespace disktest
