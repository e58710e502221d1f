/*
 * Gives each framework thread an object and runs its life. AfxBeginThread makes the object on the
 * creating thread and starts its system thread suspended; RunThread then enters it in the new
 * thread's FrameworkThreadState slot, signals the creator, and runs either the given function or
 * InitInstance and the message loop. The free functions at the end find the calling thread's
 * object through that slot and forward to it, with a plain fallback for threads that have none.
 * After the work, the slot is cleared, leftover windows are destroyed and the object may delete
 * itself, in that order.
 */
#include "platform/afx/CWinThread.h"

#include <condition_variable>
#include <mutex>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/sys/CException.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace plat {
namespace {

// The window is this thread's and attached to wnd itself.
bool IsOwnPermanent(CWnd* wnd) {
    // The map lookup rules out plain wrappers, such as the one InheritMainWindow makes, and the
    // thread test keeps OnIdle from calling handlers of another thread's window directly.
    return wnd && wnd->m_hWnd && CWnd::FromHandlePermanent(wnd->m_hWnd) == wnd &&
           GetWindowThreadProcessId(wnd->m_hWnd, nullptr) == GetCurrentThreadId();
}

}  // namespace

// The thread's PumpMessage leaves its message in m_msgCur, so msg is copied from there. Without a
// thread object the same steps run here on msg itself.
BOOL PumpThreadMessage(MSG& msg) {
    if (CWinThread* thread = AfxGetThread()) {
        const BOOL more = thread->PumpMessage();
        msg = thread->m_msgCur;
        return more;
    }
    if (!GetMessage(&msg, HWND(), 0, 0)) return FALSE;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

}  // namespace plat

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

// The object may be deleted on a thread other than the one it ran, as after a failed start, so the
// slot is cleared only when it names this object. Closing the handle does not end the thread.
CWinThread::~CWinThread() {
    auto& state = plat::detail::FrameworkThreadState::Current();
    if (state.thread == this) state.thread = nullptr;
    if (m_hThread) CloseHandle(m_hThread);
}

struct CWinThread::StartSignal {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;

    void Notify() {
        {
            std::lock_guard guard(lock);
            started = true;
        }
        changed.notify_all();
    }
    // The flag makes this return at once when Notify came first, and go on waiting after a wake-up
    // without a signal.
    void Wait() {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return started; });
    }
};

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Made before the thread exists, because RunThread uses it without a test.
    m_startSignal = std::make_shared<StartSignal>();
    // Starting suspended means m_hThread and m_nThreadID are stored before the thread can run, and
    // possibly delete this object.
    m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                               dwCreateFlags | CREATE_SUSPENDED, &m_nThreadID);
    if (!m_hThread) return FALSE;
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ResumeThread();
    return TRUE;
}

BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

DWORD CWinThread::ResumeThread() {
    // Once resumed the thread may end and delete this object.
    const std::shared_ptr<StartSignal> signal = m_startSignal;
    const DWORD previous = ::ResumeThread(m_hThread);
    // A previous count of 1 means the thread runs now. With 2 it is still suspended and could not
    // signal, so waiting would block the caller.
    if (previous == 1 && signal) signal->Wait();
    return previous;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

DWORD CWinThread::ThreadEntry(LPVOID parameter) { return static_cast<CWinThread*>(parameter)->RunThread(); }

DWORD CWinThread::RunThread() {
    auto& state = plat::detail::FrameworkThreadState::Current();
    state.thread = this;
    InheritMainWindow();
    // The queue exists before the creator goes on, so it can post at once.
    MSG peek;
    // Peeking makes the system create the thread's message queue; a message posted before that
    // would be lost.
    PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE);
    m_startSignal->Notify();
    DWORD code = 0;
    if (m_pfnThreadProc) {
        code = m_pfnThreadProc(m_pThreadParams);
    } else {
        // When InitInstance fails the loop is skipped, but ExitInstance still runs; Run calls it
        // itself on WM_QUIT.
        code = static_cast<DWORD>(InitInstance() ? Run() : ExitInstance());
    }
    // With the slot empty, CWnd::OnNcDestroy finds no thread object for the windows destroyed next
    // and posts no quit message.
    state.thread = nullptr;
    // Windows left behind go now, while the thread's framework state (its
    // temporary wrappers among it) still exists for their last handlers.
    plat::DestroyThreadWindows(GetCurrentThreadId());
    // The object may be gone after this, so only the local code is used.
    Delete();
    return code;
}

void CWinThread::InheritMainWindow() {
    CWinApp* app = AfxGetApp();
    if (m_pMainWnd || !app || !app->m_pMainWnd || !app->m_pMainWnd->m_hWnd) return;
    // The wrapper is not the object attached to the handle, so destroying it leaves the
    // application's window alone.
    m_inheritedMainWnd = std::make_unique<CWnd>(app->m_pMainWnd->m_hWnd);
    m_pMainWnd = m_inheritedMainWnd.get();
}

// A user-interface thread class must override this and answer TRUE to reach Run.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // Idle calls count up from 0 while the queue stays empty. Once OnIdle answers FALSE, the
        // loop below waits inside GetMessage until a message comes.
        while (idle && !PeekMessage(&m_msgCur, HWND(), 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (PeekMessage(&m_msgCur, HWND(), 0, 0, PM_NOREMOVE));
    }
}

// TRUE means the message is used up and must not be dispatched. Thread messages go first to the
// thread's own map, then the window walk gets its turn.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
    CWnd* main = GetMainWnd();
    const HWND mainHwnd = main ? main->m_hWnd : HWND();
    if (CWnd::WalkPreTranslateTree(mainHwnd, pMsg)) return TRUE;
    // A window outside the main window's tree (a modeless dialog of its
    // own) still gets the main window's translation, e.g. its accelerators.
    if (!main || !pMsg->hwnd) return FALSE;
    HWND top = pMsg->hwnd;
    while (HWND parent = GetParent(top)) top = parent;
    // When the topmost parent is the main window, the walk has already offered it the message, so
    // it is not asked twice.
    return top != mainHwnd && main->PreTranslateMessage(pMsg);
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message, 0, 0);
    if (!entry) return FALSE;
    plat::MessageCall call;
    call.message = pMsg->message;
    call.wParam = pMsg->wParam;
    call.lParam = pMsg->lParam;
    DispatchEntry(*entry, call);
    // An entry in the map counts as handled, whatever its handler did.
    return TRUE;
}

BOOL CWinThread::PumpMessage() {
    if (!GetMessage(&m_msgCur, HWND(), 0, 0)) return FALSE;
    // WM_KICKIDLE only wakes idle processing.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Answers FALSE for 0 and above, so Run reaches the clean-up at count 1 only when an override
// answers TRUE for 0.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* main = m_pMainWnd;
        if (plat::IsOwnPermanent(main) && main->IsWindowVisible()) {
            AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Two WM_MOUSEMOVE messages at (10, 20) give TRUE, then FALSE; a WM_NCMOUSEMOVE at the
        // same point gives TRUE again, as the message differs.
        const bool repeated = pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x &&
                              pMsg->pt.y == m_ptCursorLast.y;
        m_nMsgLast = pMsg->message;
        m_ptCursorLast = pMsg->pt;
        return !repeated;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

int CWinThread::ExitInstance() {
    // The inherited wrapper dies with this object, so the pointer to it is dropped first.
    if (m_pMainWnd == m_inheritedMainWnd.get()) m_pMainWnd = nullptr;
    return static_cast<int>(m_msgCur.wParam);
}

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG* pMsg) { return DefaultExceptionResult(*pMsg); }

// For WM_CREATE, -1 makes the system give up creating the window.
LRESULT CWinThread::DefaultExceptionResult(const MSG& msg) { return msg.message == WM_CREATE ? -1 : 0; }

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd) return m_pActiveWnd;
    if (m_pMainWnd) return m_pMainWnd;
    return CWnd::GetActiveWindow();
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

namespace plat {
namespace {

// Starts a thread object (its priority set before it runs); null when it
// cannot start.
CWinThread* StartThreadObject(CWinThread* thread, int priority, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security) {
    // Takes over the thread object: it is deleted here when the start fails. The extra
    // CREATE_SUSPENDED leaves time to set the priority.
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    // Once resumed, an object with m_bAutoDelete set may end and delete itself; a caller that
    // keeps the pointer starts the thread suspended and clears the flag first.
    if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}

}  // namespace
}  // namespace plat

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    return plat::StartThreadObject(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CObject* object = pThreadClass ? pThreadClass->CreateObject() : nullptr;
    auto* thread = dynamic_cast<CWinThread*>(object);
    if (!thread) {
        // The class made something that is not a CWinThread, or nothing at all; deleting null is
        // harmless.
        delete object;
        return nullptr;
    }
    return plat::StartThreadObject(thread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxGetThread() { return plat::detail::FrameworkThreadState::Current().thread; }

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

BOOL AfxPumpMessage() {
    MSG msg;
    return plat::PumpThreadMessage(msg);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(pMsg);
    // With a null stop window the walk goes up to the topmost parent.
    return CWnd::WalkPreTranslateTree(HWND(), pMsg);
}

void AfxPostQuitMessage(int nExitCode) { PostQuitMessage(nExitCode); }
