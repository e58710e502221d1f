/*
 * Checks how windows behave when the thread that owns them and the thread that uses them differ:
 * sends block until the owner answers, posts wait in its queue, and windows die with their thread.
 * Typically a std::thread creates a window or sends to one, the handle passes through an atomic,
 * and the main thread sits in WaitUntil until the other side is ready. What a worker writes to a
 * plain variable is read after that thread has ended. The last two tests drive a ThreadQueue
 * directly, with a pipe as a second thing that can end a wait.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/sys/Clock.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/platform/win/WindowTest.h"
#include "tests/support/ui/WaitUntil.h"

namespace wintest {
namespace {

using ThreadMessagingTest = WindowTest;

using testsupport::WaitUntil;

// The handler runs on the main thread while WaitUntil is going, so the wait has to come before the
// join: joining first would leave the send unanswered and both threads stuck. With 5 in wParam,
// the handler turns the record from 1 into 6 through the pointer in lParam and answers 42.
TEST_F(ThreadMessagingTest, WorkerSendBlocksUntilTheOwnerHandlesIt) {
    const HWND top = MakeTopLevel();
    const DWORD mainThread = GetCurrentThreadId();
    std::atomic<bool> done{false};
    bool senderWaited = false;
    DWORD handledOn = 0;
    Handle(top, WM_USER, [&](HWND, UINT, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // The worker sets done after SendMessage returns, so finding it still false here shows
        // that the send has not returned yet.
        senderWaited = !done;
        handledOn = GetCurrentThreadId();
        // The sender's stack record stays valid for the whole call.
        *reinterpret_cast<int*>(l) += static_cast<int>(w);
        return 42;
    });
    LRESULT result = 0;
    int record = 1;
    std::thread worker([&] {
        result = SendMessage(top, WM_USER, 5, reinterpret_cast<LPARAM>(&record));
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, "the worker's send"));
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(record, 6);
    EXPECT_TRUE(senderWaited);
    EXPECT_EQ(handledOn, mainThread);
}

// A thread waiting for a worker answers the worker's sends without
// taking what was posted to it.
TEST_F(ThreadMessagingTest, ServingSentMessagesAnswersSendsAndLeavesPostedMessages) {
    const HWND top = MakeTopLevel();
    Handle(top, WM_USER, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 9; });
    // Posted before the worker starts, so it is already queued while ServeSentMessages runs. It
    // must stay out of the log until Pump takes it.
    ASSERT_TRUE(PostMessage(top, WM_USER + 1, 0, 0));
    // Zero means no answer yet, which works because the handler answers 9.
    std::atomic<LRESULT> sent{0};
    std::thread worker([&] { sent = SendMessage(top, WM_USER, 0, 0); });
    // std::time counts whole seconds, so the limit in milliseconds is divided by 1000. The
    // deadline stops the loop from spinning forever when the send is not served.
    const std::time_t limit = std::time(nullptr) + testsupport::kWaitLimitMs / 1000;
    while (sent.load() == 0 && std::time(nullptr) < limit) plat::ServeSentMessages();
    worker.join();
    EXPECT_EQ(sent.load(), 9);
    EXPECT_TRUE(Messages(top, {WM_USER + 1}).empty());
    Pump();
    EXPECT_EQ(Messages(top, {WM_USER + 1}).size(), 1u);
}

// The main thread goes straight into join without pumping, so the worker can end only if
// SendNotifyMessage returns before the message is handled. The log is empty until Pump, then holds
// the one message.
TEST_F(ThreadMessagingTest, NotifySendsDoNotWaitForTheOwner) {
    const HWND top = MakeTopLevel();
    BOOL queued = FALSE;
    std::thread([&] { queued = SendNotifyMessage(top, WM_USER, 3, 0); }).join();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(Messages(top, {WM_USER}).empty());
    Pump();
    EXPECT_EQ(Messages(top, {WM_USER}).size(), 1u);
}

// The send may arrive before Run starts. Nothing between the thread's start and Run serves
// messages, so it waits, and the handler can expect a running loop. End(7) decides what Run
// returns, while the sender gets the handler's own 1.
TEST_F(ThreadMessagingTest, OwnerServesSendsInsideAModalLoop) {
    const HWND dialog = MakeTopLevel();
    plat::ModalLoop loop(dialog, HWND());
    Handle(dialog, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        EXPECT_TRUE(loop.IsRunning());
        loop.End(7);
        return 1;
    });
    LRESULT sent = 0;
    std::thread worker([&] { sent = SendMessage(dialog, WM_USER, 0, 0); });
    EXPECT_EQ(loop.Run(plat::ModalLoop::kNoKickIdle), 7);
    worker.join();
    EXPECT_EQ(sent, 1);
}

// The main thread sends 10 to the worker, whose handler sends 10 back before answering. The main
// thread, still inside its own send, has to answer 20, and the worker adds 1 to make 21. If a
// waiting sender did not serve incoming sends, both threads would block for good.
TEST_F(ThreadMessagingTest, SendsBetweenTwoThreadsEachWaitingOnTheOtherComplete) {
    const HWND mainWindow = MakeTopLevel();
    Handle(mainWindow, WM_USER, [](HWND, UINT, WPARAM w, LPARAM) -> std::optional<LRESULT> { return w * 2; });
    std::atomic<HWND> workerWindow{HWND()};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        const HWND own = MakeTopLevel(WS_POPUP);
        Handle(own, WM_USER + 1, [&](HWND, UINT, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            // Called back while the main thread waits in its own send.
            return SendMessage(mainWindow, WM_USER, w, 0) + 1;
        });
        // Published after the handler is in place, so the main thread's send cannot reach the
        // window before it knows how to answer.
        workerWindow = own;
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
        DestroyWindow(own);
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return workerWindow.load() != HWND(); }, "the worker's window"));
    EXPECT_EQ(SendMessage(workerWindow, WM_USER + 1, 10, 0), 21);
    // WM_QUIT makes GetMessage return 0 and ends the worker's loop. The worker then destroys the
    // window itself, on the thread that created it.
    PostThreadMessage(GetWindowThreadProcessId(workerWindow, nullptr), WM_QUIT, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, "the worker's end"));
    worker.join();
}

// WM_USER is posted ahead of WM_CLOSE, so it is handled before the window goes. WM_CLOSE falls
// through to the default handling, which destroys the window; WM_DESTROY then posts the quit
// message that ends the loop and lets join return.
TEST_F(ThreadMessagingTest, SecondUserInterfaceThreadRunsItsOwnWindowAndLoop) {
    std::atomic<HWND> window{HWND()};
    std::atomic<DWORD> handledOn{0};
    DWORD workerId = 0;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        const HWND own = MakeTopLevel(WS_POPUP | WS_VISIBLE);
        Handle(own, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            handledOn = GetCurrentThreadId();
            return 0;
        });
        Handle(own, WM_DESTROY, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            PostQuitMessage(3);
            return 0;
        });
        window = own;
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return window.load() != HWND(); }, "the thread's window"));
    EXPECT_TRUE(PostMessage(window, WM_USER, 0, 0));
    EXPECT_TRUE(SetWindowText(window, "\xC7\xEB\xC9\xD4\xBA\xF2"));
    char title[16] = {};
    // The count is in bytes and leaves out the terminator: six bytes were set, so six come back.
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 6);
    EXPECT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    worker.join();
    EXPECT_EQ(handledOn, workerId);
    EXPECT_FALSE(IsWindow(window));
    // With the window gone, the send returns 0 at once instead of waiting for a thread that has
    // ended.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
}

LRESULT AnswerSevenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_USER ? 7 : DefWindowProc(hwnd, message, wParam, lParam);
}

// A thread keeps what its sends read of a window; a procedure set, or the
// window destroyed, on another thread shows in its next send.
TEST_F(ThreadMessagingTest, SendsSeeWindowsChangedOnAnotherThreadBetweenThem) {
    const HWND top = MakeTopLevel();
    Handle(top, WM_USER, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 1; });
    // This send makes the main thread read the window's first procedure before the worker replaces
    // it. The 7 below then shows that the next send did not use what was kept.
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 1);
    LONG_PTR previous = 0;
    std::thread([&] { previous = SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerSevenProc)); })
        .join();
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 7);
    SetWindowLongPtr(top, GWLP_WNDPROC, previous);
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 1);

    std::atomic<HWND> window{HWND()};
    std::thread worker([&] {
        const HWND own = MakeTopLevel(WS_POPUP);
        Handle(own, WM_USER, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 42; });
        Handle(own, WM_DESTROY, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
            PostQuitMessage(0);
            return 0;
        });
        window = own;
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
    });
    EXPECT_TRUE(WaitUntil([&] { return window.load() != HWND(); }, "the thread's window"));
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    EXPECT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    worker.join();
    // Cleared first, so the error checked below comes from this send and not from an earlier call.
    SetLastError(0);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Depending on timing, the send arrives before the worker's window is destroyed or after it. The
// answer must be 0 either way, and the sender must not hang; three rounds give the race more than
// one chance.
TEST_F(ThreadMessagingTest, EndingThreadDestroysItsWindowsAndAnswersSendersWithZero) {
    for (int round = 0; round < 3; ++round) {
        std::atomic<HWND> window{HWND()};
        std::atomic<bool> release{false};
        std::atomic<bool> ncDestroyOnWorker{false};
        std::thread worker([&] {
            const DWORD self = GetCurrentThreadId();
            const HWND own = MakeTopLevel(WS_POPUP);
            // self is copied because this handler runs as the thread ends, when the worker
            // function's own locals are gone. The atomics live in the loop body, outlast the join
            // and can be captured by reference.
            Handle(own, WM_NCDESTROY, [&, self](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
                ncDestroyOnWorker = GetCurrentThreadId() == self;
                return 0;
            });
            window = own;
            EXPECT_TRUE(WaitUntil([&] { return release.load(); }, "the release"));
            // Ends without pumping or destroying its window.
        });
        EXPECT_TRUE(WaitUntil([&] { return window.load() != HWND(); }, "the thread's window"));
        // Starts at -1 so that an answer of 0 can be told from a send that never wrote its result.
        LRESULT answer = -1;
        std::thread sender([&] { answer = SendMessage(window, WM_USER, 0, 0); });
        release = true;
        worker.join();
        sender.join();
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(ncDestroyOnWorker);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(ThreadMessagingTest, HoldingAProjectLockAcrossACrossThreadSendEndsADebugProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is in debug builds";
#endif
    // Sends to a window of another thread while holding a project lock.
    const auto sendHoldingALock = [this] {
        std::atomic<HWND> window{HWND()};
        std::atomic<bool> done{false};
        std::thread owner([&] {
            window = MakeTopLevel(WS_POPUP);
            EXPECT_TRUE(WaitUntil([&] { return done.load(); }, "the send"));
        });
        EXPECT_TRUE(WaitUntil([&] { return window.load() != HWND(); }, "the other thread's window"));
        plat::Mutex lock;
        {
            std::lock_guard guard(lock);
            SendMessage(window, WM_USER, 0, 0);
        }
        done = true;
        owner.join();
    };
    // In this style the test program is started anew for the death check, instead of carrying on
    // in a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(sendHoldingALock(), "project lock\\(s\\) held across a cross-thread send");
}

// The handle list is complete before the watcher starts and is not changed afterwards, so both
// threads can read it without a lock. No window is created during the sweeps, so a count higher
// than the one before would mean that a dead handle had become valid again.
TEST_F(ThreadMessagingTest, IsWindowIsSafeFromAnotherThreadWhileWindowsDie) {
    std::vector<HWND> windows;
    for (int i = 0; i < 50; ++i) windows.push_back(MakeTopLevel(WS_POPUP));
    std::atomic<bool> stop{false};
    bool cameBack = false;
    std::thread watcher([&] {
        int previous = static_cast<int>(windows.size());
        while (!stop) {
            int alive = 0;
            for (HWND hwnd : windows) alive += IsWindow(hwnd) ? 1 : 0;
            cameBack = cameBack || alive > previous;
            previous = alive;
        }
    });
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    stop = true;
    watcher.join();
    EXPECT_FALSE(cameBack);
    for (HWND hwnd : windows) EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// Thread entry that stores the new window's handle through its parameter and returns without
// pumping or destroying the window. The HWND it points to must outlive the thread.
DWORD MakeWindowAndReturn(void* parameter) {
    *static_cast<HWND*>(parameter) =
        CreateWindowEx(0, kTestClass, "worker", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), HMENU(),
                       HINSTANCE(), nullptr);
    return 0;
}

TEST_F(ThreadMessagingTest, AStartedThreadsWindowsAreGoneWhenItsHandleIsSignalled) {
    HWND window;
    HANDLE thread = CreateThread(nullptr, 0, MakeWindowAndReturn, &window, 0, nullptr);
    ASSERT_TRUE(thread);
    // A timeout of 0 makes each call a poll, repeated by WaitUntil. Once the handle is signalled,
    // the window must already be destroyed; the checks below allow no further delay.
    ASSERT_TRUE(WaitUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, "the thread's end"));
    EXPECT_TRUE(window);
    EXPECT_FALSE(IsWindow(window));
    CloseHandle(thread);
}

// A pipe watched by a queue's waits: counts them and drains what it reads.
class PipeSource : public plat::WaitSource {
public:
    // The pipe is non-blocking so that the drain loop in EndWait stops when the pipe is empty; a
    // blocking read would hang there.
    PipeSource() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeSource() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    void Write() { EXPECT_EQ(write(fds_[1], "x", 1), 1); }
    int BeginWait() override {
        ++begun;
        return fds_[0];
    }
    void EndWait(bool readable) override {
        ++ended;
        char byte;
        while (readable && read(fds_[0], &byte, 1) == 1) ++bytesRead;
    }

    // Atomic because the poster thread watches it to learn that a wait has begun. The other
    // counters are touched on the waiting thread alone.
    std::atomic<int> begun{0};
    int ended = 0;
    int bytesRead = 0;

private:
    int fds_[2] = {-1, -1};
};

// Three waits on one queue: the first ends by the pipe, the second by a post, the third by its
// deadline. Mark is called before the other thread starts, so whatever that thread does comes
// after the mark even if it beats the wait.
TEST(ThreadQueueWaitTest, RealTimeWaitsEndWhenASourceIsReadableOrAMessageArrives) {
    plat::Clock::InstallReal();
    plat::ThreadQueue queue(GetCurrentThreadId());
    auto source = std::make_shared<PipeSource>();
    queue.AddWaitSource(source);

    queue.Mark();
    std::thread writer([&] { source->Write(); });
    queue.WaitForArrival(std::nullopt);
    writer.join();
    EXPECT_EQ(source->bytesRead, 1);
    EXPECT_EQ(source->ended, 1);

    // Posted once the wait polls, so the post has to wake the poll.
    queue.Mark();
    std::thread poster([&] {
        while (source->begun < 2) std::this_thread::yield();
        EXPECT_TRUE(queue.Post(MSG{}));
    });
    queue.WaitForArrival(std::nullopt);
    poster.join();
    // The second wait asked the source again and closed that request with EndWait, though a
    // message ended it. No byte was written, so bytesRead stays at 1.
    EXPECT_EQ(source->begun, 2);
    EXPECT_EQ(source->ended, 2);
    EXPECT_EQ(source->bytesRead, 1);

    // A passed deadline: the source is not asked.
    queue.Mark();
    queue.WaitForArrival(plat::Clock::Now());
    EXPECT_EQ(source->begun, 2);
}

// Unlike the real-time case, BeginWait must not be called at all here: begun stays 0 and the post
// alone ends the wait.
TEST(ThreadQueueWaitTest, VirtualTimeWaitsLeaveTheSourcesAlone) {
    plat::ThreadQueue queue(GetCurrentThreadId());
    auto source = std::make_shared<PipeSource>();
    queue.AddWaitSource(source);
    queue.Mark();
    // Posted late enough that the wait has most likely begun.
    std::thread poster([&] {
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        EXPECT_TRUE(queue.Post(MSG{}));
    });
    queue.WaitForArrival(std::nullopt);
    poster.join();
    EXPECT_EQ(source->begun, 0);
}

}  // namespace
}  // namespace wintest
