#pragma once
// A thread of the framework. A worker thread runs its function; a
// user-interface thread runs InitInstance, then its message loop (Run)
// until a WM_QUIT reaches it, which ends only that thread: destroying a
// thread's main window posts that quit. The loop offers each message to
// PreTranslateMessage (the chain from the message's window up to the main
// window) before dispatching it, and while the queue is empty calls
// OnIdle with a count that starts at 0 after every message that is not
// idle noise (mouse moves to the same place, paints, caret blinks), until
// OnIdle answers FALSE. The windows a thread leaves behind are destroyed
// when it ends.

#include <memory>

#include "platform/afx/CCmdTarget.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WinMessages.h"

class CException;
class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID pParam);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // The thread's main window; a new thread starts with (a plain wrapper
    // of) the application's main window until it sets its own.
    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    // Deleted (Delete) when the thread ends.
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread;
    DWORD m_nThreadID = 0;
    // The message the loop took last.
    MSG m_msgCur;

    operator HANDLE() const { return m_hThread; }

    // Starts the thread; unless CREATE_SUSPENDED, returns once the thread
    // can take posted messages.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    BOOL SetThreadPriority(int nPriority);
    // The suspend count before; a thread that starts running here is
    // waited for as in CreateThread.
    DWORD ResumeThread();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    virtual BOOL InitInstance();
    virtual int Run();
    // Messages without a window go to the thread's map (ON_THREAD_MESSAGE);
    // others walk from their window to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes and dispatches one message; FALSE for WM_QUIT.
    virtual BOOL PumpMessage();
    // Count 0: WM_IDLEUPDATECMDUI to the main window (when it is this
    // thread's and visible) and its descendants; count 1 and up: drops the
    // temporary wrappers of destroyed windows and menus. TRUE for more.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // The exit code: the quit message's.
    virtual int ExitInstance();
    // The result of a message whose handler threw: -1 for WM_CREATE, else 0.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    // The active in-place window, else the main window, else the active window.
    virtual CWnd* GetMainWnd();
    // Deletes the object when it deletes itself (m_bAutoDelete).
    virtual void Delete();

    static LRESULT DefaultExceptionResult(const MSG& msg);

protected:
    BOOL DispatchThreadMessageEx(MSG* pMsg);

private:
    struct StartSignal;

    static DWORD ThreadEntry(LPVOID parameter);
    DWORD RunThread();
    void InheritMainWindow();

    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
    // Outlives the object, which the started thread may delete at any time.
    std::shared_ptr<StartSignal> m_startSignal;
    std::unique_ptr<CWnd> m_inheritedMainWnd;
    UINT m_nMsgLast = 0;
    POINT m_ptCursorLast;
};

// A worker thread running pfnThreadProc(pParam), or a user-interface
// thread of a class derived from CWinThread; null when it cannot start.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// The calling thread's object (the application on the main thread); null
// for threads the framework did not start.
CWinThread* AfxGetThread();
// The calling thread's main window (GetMainWnd); null without a thread object.
CWnd* AfxGetMainWnd();
// One message through the calling thread's loop; FALSE for WM_QUIT.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* pMsg);
void AfxPostQuitMessage(int nExitCode);

namespace plat {

// AfxPumpMessage, handing back the message taken.
BOOL PumpThreadMessage(MSG& msg);

}  // namespace plat
