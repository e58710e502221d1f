/*
 * Starts the application object inside the constructor and lets its messages run for a while, so
 * that the main window can settle before it is drawn. Modal dialogs are answered with IDOK for as
 * long as the constructor runs, including the wait in Settle.
 */
#include "app/SnapshotTerminal.h"

#include "foundation/AppPath.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/ModalHook.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/COrielApp.h"

namespace {

// The application of a snapshot leaves other copies of the program alone.
class SnapshotApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

// The news ticker's custom lines, so that the status bar shows it moving.
void SeedTickerLines() {
    const CString file = GetAppPath(kPathSetting) + "dynnews.ini";
    // Lines that are already there are kept.
    if (plat::PathExists(file.str())) return;
    plat::ReplaceFileContents(file.str(), "[1]\r\ntext=岚穗行情\r\nmore=滚动资讯\r\n[2]\r\ntext=当前实时公告\r\nmore=欢迎使用\r\n");
}

constexpr DWORD kSettleSliceMs = 10;

}  // namespace

void SnapshotTerminal::Settle(DWORD settleMs) {
    const DWORD start = GetTickCount();
    MSG message{};
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The time is checked only once the queue is empty, so slow handlers can lengthen the
    // wait.
    while (GetTickCount() - start < settleMs) {
        while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        Sleep(kSettleSliceMs);
    }
}

SnapshotTerminal::SnapshotTerminal(DWORD settleMs) : app_(std::make_unique<SnapshotApp>()) {
    const plat::ModalHook::Scope answers([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    SeedTickerLines();
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    if (app_->InitInstance()) window_ = app_->m_pMainWnd->m_hWnd;
    Settle(settleMs);
}

SnapshotTerminal::~SnapshotTerminal() {
    // app_ is destroyed after this body, so the application object still exists while its main
    // window goes.
    if (IsWindow(window_)) DestroyWindow(window_);
}
