/*
 * Runs the framework's threads, message pump and modal loop with small helper classes whose
 * message maps and overrides record what reached them. The user-interface thread reports through
 * static atomics, because it stores them while the test thread polls. In the key test, frame and
 * child append to one log, so the order of its entries shows the route a key took. Both thread
 * tests create their thread suspended, turn off its self-deletion and then resume it, wait on its
 * handle, read the exit code and delete the object themselves.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/WaitUntil.h"

namespace afxtest {
namespace {

// A window that deletes itself once its window is gone.
class ThreadOwnWnd : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// A user-interface thread with a window of its own as main window; it
// answers a thread message and notes the main window it started with.
class PromptThread : public CWinThread {
    DECLARE_DYNCREATE(PromptThread)
public:
    static std::atomic<HWND> window;
    static std::atomic<HWND> inheritedMain;
    // Adds up the wParam values received rather than counting messages, so a single ping of 3
    // leaves 3 here.
    static std::atomic<int> pings;

    BOOL InitInstance() override {
        // Has to be read before m_pMainWnd is set below, while the thread still has the main
        // window it was given at its start.
        inheritedMain = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : HWND();
        // Must come from the heap, since PostNcDestroy deletes the object when the window goes.
        auto* own = new ThreadOwnWnd;
        own->CreateEx(0, nullptr, "请等待...", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, HWND(), HMENU());
        m_pMainWnd = own;
        // Stored last: once the test sees a non-null handle here, inheritedMain and m_pMainWnd are
        // already set.
        window = own->m_hWnd;
        return TRUE;
    }

protected:
    void OnPing(WPARAM wParam, LPARAM) { pings += static_cast<int>(wParam); }

    DECLARE_MESSAGE_MAP()
};

std::atomic<HWND> PromptThread::window;
std::atomic<HWND> PromptThread::inheritedMain;
std::atomic<int> PromptThread::pings{0};

IMPLEMENT_DYNCREATE(PromptThread, CWinThread)

BEGIN_MESSAGE_MAP(PromptThread, CWinThread)
    ON_THREAD_MESSAGE(WM_USER + 5, &PromptThread::OnPing)
END_MESSAGE_MAP()

UINT AddOne(LPVOID parameter) { return *static_cast<UINT*>(parameter) + 1; }

// Notes the keys it is offered before dispatch, and takes the ones asked for.
class KeyNotingWnd : public CWnd {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    UINT takes = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Leaves other messages alone, so the log holds key presses and nothing else. The log
        // pointer must be set before the first key arrives, as it is used unchecked.
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        log->push_back(name + " pretranslates");
        // TRUE marks the key as consumed, and it is then not dispatched; the keydown entry is
        // missing for such a key.
        return pMsg->wParam == takes;
    }

protected:
    void OnKeyDown(UINT, UINT, UINT) { log->push_back(name + " keydown"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyNotingWnd, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class AcceleratedFrame : public CFrameWnd {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnHelp() { log->push_back("frame command"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AcceleratedFrame, CFrameWnd)
    ON_COMMAND(57669, &AcceleratedFrame::OnHelp)
END_MESSAGE_MAP()

// Counts its idle kicks; at the third it posts itself the message that
// ends its modal loop.
class ModalWnd : public CWnd {
public:
    LONG kicks = 0;

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM count) {
        // The count starts at 0, so kicks is one higher. Counts 0 and 1 return TRUE to ask for
        // another kick; count 2 sets kicks to 3, posts the finishing message and returns FALSE.
        kicks = static_cast<LONG>(count) + 1;
        if (count < 2) return TRUE;
        PostMessage(WM_USER + 9, 7);
        return FALSE;
    }
    LRESULT OnFinish(WPARAM result, LPARAM) {
        // The posted wParam becomes the result of RunModalLoop, which is how the 7 from OnKickIdle
        // gets back to the test.
        EndModalLoop(static_cast<int>(result));
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ModalWnd, CWnd)
    ON_MESSAGE(WM_KICKIDLE, &ModalWnd::OnKickIdle)
    ON_MESSAGE(WM_USER + 9, &ModalWnd::OnFinish)
END_MESSAGE_MAP()

class ThreadTest : public AfxTest {};

TEST_F(ThreadTest, QuitOfAUserInterfaceThreadEndsOnlyThatThread) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), HMENU()));
    app.m_pMainWnd = &main;
    // Statics keep their values between tests. A handle left from an earlier run would satisfy the
    // wait below at once.
    PromptThread::window = HWND();
    PromptThread::pings = 0;
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(PromptThread), THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Must be cleared before the thread runs; otherwise the object could delete itself when the
    // thread ends, and the handle and pointer used below would be gone.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    // The thread takes posted messages as soon as it runs.
    EXPECT_TRUE(thread->PostThreadMessage(WM_USER + 5, 3, 0));
    ASSERT_TRUE(testsupport::WaitUntil([] { return PromptThread::window.load() != HWND(); }, "the prompt's window"));
    // Closing its main window ends the thread's loop.
    SendMessage(PromptThread::window.load(), WM_CLOSE, 0, 0);
    // A timeout of 0 turns the wait into a poll, which leaves the time limit to WaitUntil.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return WaitForSingleObject(thread->m_hThread, 0) == WAIT_OBJECT_0; },
                                       "the prompt thread's end"));
    // Starts at a value other than the expected 0, so a call that stores nothing cannot pass for a
    // normal end.
    DWORD code = 1;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(PromptThread::pings.load(), 3);
    EXPECT_EQ(PromptThread::inheritedMain.load(), main.m_hWnd);
    delete thread;
    EXPECT_FALSE(IsWindow(PromptThread::window.load()));
    EXPECT_TRUE(IsWindow(main.m_hWnd));
    MSG msg;
    // Looks for a quit message in the test thread's own queue: the other thread's end must not
    // have posted one here.
    EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(ThreadTest, WorkerThreadRunsItsFunction) {
    // The thread reads this local through a pointer, so it has to stay alive until the thread has
    // ended. AddOne makes 42 of it, which comes back as the exit code.
    UINT value = 41;
    CWinThread* thread = AfxBeginThread(AddOne, &value, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return WaitForSingleObject(thread->m_hThread, 0) == WAIT_OBJECT_0; },
                                       "the worker thread's end"));
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 42u);
    delete thread;
    EXPECT_EQ(AfxBeginThread(static_cast<CRuntimeClass*>(nullptr)), nullptr);
}

TEST_F(ThreadTest, KeysWalkFromTheirWindowToTheMainFrameBeforeDispatch) {
    CWinApp app;
    std::vector<std::string> log;
    auto* frame = MakeFrame<AcceleratedFrame>();
    ASSERT_TRUE(frame);
    frame->log = &log;
    // Turns F1 into command 57669, which the frame's message map routes to OnHelp.
    ACCEL help[] = {{FVIRTKEY, VK_F1, 57669}};
    frame->m_hAccelTable = CreateAcceleratorTable(help, 1);
    app.m_pMainWnd = frame;
    KeyNotingWnd child;
    child.log = &log;
    child.name = "child";
    child.takes = VK_F3;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 10, 10), frame, 1));
    // One message is posted and one pumped per round, so the log entries of the three keys cannot
    // mix.
    for (int key : {VK_F1, VK_F2, VK_F3}) {
        child.PostMessage(WM_KEYDOWN, key);
        EXPECT_TRUE(AfxPumpMessage());
    }
    // F1 is declined by the child and becomes the frame's command, so no keydown follows. F2 is
    // declined and matches no accelerator, so it is dispatched. F3 is taken by the child and goes
    // no further.
    EXPECT_EQ(log, (std::vector<std::string>{"child pretranslates", "frame command", "child pretranslates",
                                             "child keydown", "child pretranslates"}));
    DestroyAcceleratorTable(frame->m_hAccelTable);
}

TEST_F(ThreadTest, ModalLoopKicksIdleAndEndsOnRequestOrWithItsWindow) {
    CWinApp app;
    ModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, HWND(), HMENU()));
    EXPECT_EQ(wnd.RunModalLoop(), 7);
    EXPECT_EQ(wnd.kicks, 3);
    // Posted before the loop starts, so the loop itself handles the close. The window is destroyed
    // without EndModalLoop, and the result is -1 instead of a chosen value.
    wnd.PostMessage(WM_CLOSE);
    EXPECT_EQ(wnd.RunModalLoop(), -1);
    EXPECT_FALSE(wnd.m_hWnd);
}

}  // namespace
}  // namespace afxtest
