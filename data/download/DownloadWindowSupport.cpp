/*
 * Small helpers for download windows: one cuts the text out of a notice packet, one gives the
 * thread's message loop a single turn, and one opens the communication settings through the main
 * window.
 */
#include "data/download/DownloadWindowSupport.h"

#include <cstdint>
#include <string_view>

#include "comm/RequestHeader.h"
#include "data/download/DownloadSharedState.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr std::size_t kNoticeLengthAt = kWideCountAt;
constexpr std::size_t kNoticeTextAt = kPayloadAt;

}  // namespace

CString DownloadNoticeText(const PacketReader& answer) {
    const std::uint32_t length = answer.Get<std::uint32_t>(kNoticeLengthAt);
    // The length comes from the packet, and substr stops at the end of the data: a stated 500 with
    // 20 bytes present gives 20.
    return CString(answer.BytesFrom(kNoticeTextAt).substr(0, length));
}

void PumpDownloadThreadOnce() {
    CWinThread* thread = AfxGetThread();
    if (thread == nullptr) return;
    MSG msg;
    LONG idle = 0;
    // PM_NOREMOVE leaves the message queued for PumpMessage to take. When OnIdle has no more work
    // the function returns here, because PumpMessage would block on an empty queue.
    while (!::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (!thread->OnIdle(idle++)) return;
    }
    thread->PumpMessage();
}

void RunProgramCommSettings() {
    // MainWindow has released the shared lock before the send, which waits until the main window
    // has handled the command.
    if (const HWND main = DownloadSharedState::MainWindow(); ::IsWindow(main)) {
        ::SendMessage(main, WM_COMMAND, syscmd::kCommunicationOptions, 0);
    }
}
