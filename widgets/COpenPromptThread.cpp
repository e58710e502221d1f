#include "widgets/COpenPromptThread.h"

#include <mutex>
#include <optional>
#include <utility>

#include "platform/afx/MessageMap.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "widgets/CPromptDialogBase.h"

IMPLEMENT_DYNCREATE(COpenPromptThread, CWinThread)

namespace {

// How long the prompt waits before it shows.
constexpr DWORD kShowDelayMs = 1000;
// Tells the prompt's thread to take the text waiting for it.
constexpr UINT kTakePromptText = WM_USER + 1;
// The thread id while the thread starts.
constexpr DWORD kStarting = static_cast<DWORD>(-1);

// What ShowWaitPrompt hands the prompt's thread.
struct WaitPromptState {
    plat::Mutex mutex;
    // The prompt thread's id; 0 when there is none.
    DWORD threadId = 0;
    // The prompt's window once the thread has made it.
    HWND prompt;
    std::optional<CString> pendingText;
    // The last text handed over, which the prompt shows.
    CString shownText;
};

WaitPromptState& SharedPrompt() {
    static WaitPromptState state;
    return state;
}

std::optional<CString> TakePendingText() {
    WaitPromptState& state = SharedPrompt();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.pendingText, std::nullopt);
}

}  // namespace

BEGIN_MESSAGE_MAP(COpenPromptThread, CWinThread)
    ON_THREAD_MESSAGE(kTakePromptText, &COpenPromptThread::OnTakeText)
END_MESSAGE_MAP()

COpenPromptThread::~COpenPromptThread() {
    WaitPromptState& state = SharedPrompt();
    std::lock_guard lock(state.mutex);
    if (state.threadId == m_nThreadID) state.threadId = 0;
}

BOOL COpenPromptThread::InitInstance() {
    CPromptDialogBase* dialog = CPromptDialogBase::Make(nullptr, TakePendingText().value_or(CString()), &m_pDialog);
    if (!dialog) return FALSE;
    m_pDialog = dialog;
    {
        // A text that came while the prompt was made is taken once it shows.
        WaitPromptState& state = SharedPrompt();
        std::lock_guard lock(state.mutex);
        state.prompt = dialog->m_hWnd;
        if (state.pendingText) ::PostThreadMessage(m_nThreadID, kTakePromptText, 0, 0);
    }
    dialog->CenterWindow();
    Sleep(kShowDelayMs);
    if (!m_pDialog) return FALSE;
    m_pMainWnd = m_pDialog;
    m_pDialog->ShowPrompt(SW_SHOW);
    return TRUE;
}

void COpenPromptThread::OnTakeText(WPARAM, LPARAM) {
    const std::optional<CString> text = TakePendingText();
    if (!text || !m_pDialog) return;
    m_pDialog->SetPromptText(*text);
    if (m_pDialog && !m_pDialog->IsWindowVisible()) m_pDialog->ShowPrompt(SW_SHOW);
}

void ShowWaitPrompt(CString text) {
    WaitPromptState& state = SharedPrompt();
    DWORD thread = 0;
    {
        std::lock_guard lock(state.mutex);
        state.pendingText = text;
        state.shownText = text;
        // A thread that has not made its prompt yet takes the text then.
        if (state.threadId == kStarting || (state.threadId && !state.prompt)) return;
        if (state.threadId && ::IsWindow(state.prompt)) {
            thread = state.threadId;
        } else {
            state.threadId = kStarting;
            state.prompt = HWND();
        }
    }
    if (thread) {
        ::PostThreadMessage(thread, kTakePromptText, 0, 0);
        return;
    }
    // Started suspended, so its id is known before it can end.
    CWinThread* started =
        AfxBeginThread(RUNTIME_CLASS(COpenPromptThread), THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
    {
        std::lock_guard lock(state.mutex);
        state.threadId = started ? started->m_nThreadID : 0;
    }
    if (started) started->ResumeThread();
}

std::optional<CString> CurrentWaitPromptText() {
    WaitPromptState& state = SharedPrompt();
    std::lock_guard lock(state.mutex);
    if (state.threadId == 0 || (state.prompt && !::IsWindow(state.prompt))) return std::nullopt;
    return state.shownText;
}
