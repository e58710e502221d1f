/*
 * Tests how messages reach windows and threads: registered ids, nested and cross-thread sends,
 * filtered reads, posts whose window dies, characters made from keys, and the log of handled
 * messages. A send runs the window's handler before it returns, while a post waits in the queue
 * until it is pumped, peeked or fetched, so tests pump before they look at what posts have done.
 * Where a worker thread takes part, atomics order its steps against the test's, because the result
 * depends on which side goes first.
 */
#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WindowApi.h"
#include "platform/win/detail/MessageSpy.h"
#include "tests/platform/win/WindowTest.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/WaitUntil.h"

namespace wintest {
namespace {

using MessagingTest = WindowTest;

TEST(RegisteredMessageTest, IdsFollowFirstRegistrationAndIgnoreCase) {
    const UINT compileData = RegisterWindowMessage("Compile Data");
    const UINT compileUpdate = RegisterWindowMessage("Compile Update Data");
    // Other tests in the process may have registered names earlier, so the first id is checked
    // against the range and only the step from one new name to the next is exact.
    EXPECT_GE(compileData, 0xC000u);
    EXPECT_LE(compileUpdate, 0xFFFFu);
    EXPECT_EQ(compileUpdate, compileData + 1);
    EXPECT_EQ(RegisterWindowMessage("compile data"), compileData);
    EXPECT_EQ(RegisterWindowMessage("COMPILE UPDATE DATA"), compileUpdate);
    // Zero is the failure value, given for an empty name and for null alike.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
    // A GBK trail byte that looks like a lower-case letter is not folded.
    EXPECT_NE(RegisterWindowMessage("\x81\x61"), RegisterWindowMessage("\x81\x41"));

    std::set<UINT> concurrent;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            const UINT id = RegisterWindowMessage("ZEL Comm Data");
            // The lock guards the set and not the registration before it, so the four calls can
            // overlap. A single id in the set means that no thread got one of its own.
            std::lock_guard guard(lock);
            concurrent.insert(id);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(concurrent.size(), 1u);
}

TEST_F(MessagingTest, SendsNestInsideSends) {
    const HWND a = MakeTopLevel();
    const HWND b = MakeChild(a, 1, {0, 0, 10, 10});
    // a multiplies by 10 and b adds 1 on the way back, so a lost or mixed-up level changes the
    // sum: 3, 30, 31, 310, 311 and at last 3110. b stops the recursion once w reaches 3.
    Handle(a, WM_USER, [&](HWND, UINT, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        return SendMessage(b, WM_USER + 1, w + 1, 0) * 10;
    });
    Handle(b, WM_USER + 1, [&](HWND, UINT, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // Back into a while a's own handler is still on the stack.
        return w < 3 ? SendMessage(a, WM_USER, w, 0) + 1 : static_cast<LRESULT>(w);
    });
    // a(0) -> b(1) -> a(1) -> b(2) -> a(2) -> b(3) = 3
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), ((3 * 10 + 1) * 10 + 1) * 10);
}

// Sends keep what they read of their windows; among many windows each
// send still reaches its own, and none reaches a window that died.
TEST_F(MessagingTest, SendsReachEachOfManyWindowsAndNoneThatDied) {
    std::vector<HWND> windows;
    for (int i = 0; i < 130; ++i) {
        windows.push_back(MakeTopLevel(WS_POPUP));
        // Window i answers i + 1, so no live window answers 0, which is what a send to a dead one
        // gives.
        Handle(windows.back(), WM_USER, [i](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return i + 1; });
    }
    // Every other window dies, so live and dead ones alternate in the sends below.
    for (std::size_t i = 0; i < windows.size(); i += 2) DestroyWindow(windows[i]);
    // The second round repeats the sends after the first has left behind whatever they keep.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // A send that succeeds leaves the last error alone, so the error from the dead window
            // before would otherwise still be there.
            SetLastError(0);
            const bool alive = i % 2 == 1;
            EXPECT_EQ(SendMessage(windows[i], WM_USER, 0, 0), alive ? static_cast<LRESULT>(i + 1) : 0) << i;
            EXPECT_EQ(GetLastError(), alive ? 0u : ERROR_INVALID_WINDOW_HANDLE) << i;
        }
    }
}

TEST_F(MessagingTest, PeekFiltersLeaveOtherMessagesQueued) {
    const HWND a = MakeTopLevel();
    const HWND b = MakeTopLevel();
    // Clears what creating the windows may have queued, so the filters below meet just the posts
    // that follow.
    Pump();
    PostMessage(a, WM_USER + 5, 1, 0);
    PostMessage(b, WM_USER + 1, 2, 0);
    PostMessage(HWND(), WM_USER + 2, 3, 0);
    PostQuitMessage(9);

    MSG msg;
    // The filter passes over the message for a, although it was posted first. PM_NOREMOVE leaves
    // b's message queued, and GetMessage fetches it further down.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // A handle of all ones asks for messages posted to the thread with no window, so those for a
    // and b are passed over.
    ASSERT_TRUE(PeekMessage(&msg, HWND(0xFFFFFFFFu), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    // Filtered by number instead of window: WM_USER + 5 is a's message, which leaves b's as the
    // last one posted.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.hwnd, b);
    // WM_QUIT comes once the posted messages are gone, whatever the range.
    EXPECT_FALSE(GetMessage(&msg, HWND(), WM_USER, WM_USER));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 9u);
    // Fetching WM_QUIT used it up, so the queue is now empty.
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    // A handle that is no window gives -1, which a loop testing for nonzero would take for a
    // message.
    EXPECT_EQ(GetMessage(&msg, HWND(1u), 0, 0), -1);
}

// At file level because RecordDropped is a plain function with nothing captured. The test clears
// it before use.
std::vector<MSG> g_dropped;

void RecordDropped(const MSG& msg) { g_dropped.push_back(msg); }

TEST_F(MessagingTest, PostsToAWindowThatDiesAreDroppedAndReported) {
    plat::SetDroppedMessageHandler(RecordDropped);
    g_dropped.clear();
    const HWND a = MakeTopLevel();
    PostMessage(a, WM_USER, 11, 0);
    PostMessage(a, WM_USER, 12, 0);
    // Destroyed before any pumping, so both posts are still in the queue when their window goes.
    DestroyWindow(a);
    Pump();
    EXPECT_TRUE(Messages(a, {WM_USER}).empty());
    ASSERT_EQ(g_dropped.size(), 2u);
    EXPECT_EQ(g_dropped[0].wParam, 11u);
    // Taken out again so that messages dropped in later tests are not recorded here.
    plat::SetDroppedMessageHandler(nullptr);
}

TEST_F(MessagingTest, PostThreadMessageNeedsAThreadThatUsedTheQueue) {
    std::atomic<DWORD> workerId{0};
    // 1: the worker's id is known. 2: the post without a queue has been tried. 3: the queue
    // exists. Each side waits for the other's number before it goes on.
    std::atomic<int> stage{0};
    std::atomic<UINT> received{0};
    std::thread worker([&] {
        // Stored before the stage changes, so the test, which waits for stage 1, never reads the
        // initial zero.
        workerId = GetCurrentThreadId();
        stage = 1;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return stage == 2; }, "the first post"));
        MSG msg;
        PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);  // makes the queue
        stage = 3;
        if (GetMessage(&msg, HWND(), 0, 0)) received = msg.message;
    });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return stage == 1; }, "the worker's start"));
    // The worker is running but has not used its queue yet, and that alone makes the post fail.
    EXPECT_FALSE(PostThreadMessage(workerId, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    stage = 2;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return stage == 3; }, "the worker's queue"));
    EXPECT_TRUE(PostThreadMessage(workerId, WM_USER + 3, 0, 0));
    worker.join();
    EXPECT_EQ(received, WM_USER + 3);
    // Ended: the queue is gone.
    EXPECT_FALSE(PostThreadMessage(workerId, WM_USER, 0, 0));
}

MSG KeyDownMessage(HWND hwnd, int vk) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(vk);
    // A repeat count of one, with the other bits clear.
    msg.lParam = 1;
    return msg;
}

TEST_F(MessagingTest, TranslateMessageMakesCharactersFromKeys) {
    struct Case {
        std::vector<int> held;
        int vk;
        WPARAM character;
    };
    // A letter's key code is its capital, so 'A' gives 'a' unless Shift is held. Control turns a
    // letter into its place in the alphabet, hence 3 for C.
    const Case cases[] = {
        {{}, 'A', 'a'},        {{VK_SHIFT}, 'A', 'A'}, {{VK_CONTROL}, 'C', 3},      {{VK_SHIFT}, '1', '!'},
        {{}, VK_RETURN, '\r'}, {{}, VK_NUMPAD7, '7'},  {{VK_SHIFT}, VK_OEM_2, '?'},
    };
    const HWND top = MakeTopLevel();
    for (const Case& c : cases) {
        // A fresh table for each case, so keys held in the one before do not linger. 0x80 is the
        // bit that marks a key as down.
        BYTE keys[256] = {};
        for (int vk : c.held) keys[vk] = 0x80;
        SetKeyboardState(keys);
        ClearLog();
        const MSG key = KeyDownMessage(top, c.vk);
        EXPECT_TRUE(TranslateMessage(&key));
        // TranslateMessage posts the character rather than sending it, so it reaches the window
        // only through the pump.
        Pump();
        const auto chars = Records(WM_CHAR);
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0].wParam, c.character) << c.vk;
    }
    const MSG arrow = KeyDownMessage(top, VK_LEFT);
    EXPECT_FALSE(TranslateMessage(&arrow));
}

int g_forgedCalls = 0;

void ForgedTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_forgedCalls; }

TEST_F(MessagingTest, DispatchNeverCallsAnAddressPostedAsATimerCallback) {
    const HWND top = MakeTopLevel();
    // WM_TIMER carries a callback's address in lParam. No SetTimer registered this one, so
    // dispatch has to leave it uncalled.
    PostMessage(top, WM_TIMER, 1, reinterpret_cast<LPARAM>(&ForgedTimerProc));
    Pump();
    EXPECT_EQ(g_forgedCalls, 0);
}

TEST_F(MessagingTest, InSendMessageTellsCrossThreadSendsApart) {
    const HWND top = MakeTopLevel();
    // Needs no lock: the handler runs on the window's own thread for both sends, the worker's
    // included.
    std::vector<BOOL> seen;
    Handle(top, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        seen.push_back(InSendMessage());
        return 0;
    });
    SendMessage(top, WM_USER, 0, 0);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        SendMessage(top, WM_USER, 0, 0);
        done = true;
    });
    // Waits for the send to finish before joining. An immediate join would block the very thread
    // that has to answer the worker, and neither would go on.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return done.load(); }, "the worker's send"));
    worker.join();
    EXPECT_EQ(seen, (std::vector<BOOL>{FALSE, TRUE}));
}

TEST_F(MessagingTest, TheSpyWritesEachHandledMessageWithItsResult) {
    const HWND top = MakeTopLevel(WS_POPUP);
    // Sends from inside the handler so that the log has a nested entry: the inner 41 plus 1 gives
    // the outer 42.
    Handle(top, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return SendMessage(top, WM_USER + 1, 5, 6) + 1;
    });
    Handle(top, WM_USER + 1, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 41; });
    // A class's own messages are named for its windows only (its class
    // name in any case).
    constexpr plat::MessageName kOwnNames[] = {{WM_USER, "XM_FIRST"}};
    // Given in lower case on purpose. The name applies to WM_USER on the other window, while the
    // same number on top is still logged as WM_USER.
    plat::NameMessages("testwindownodblclk", kOwnNames);
    const HWND other = MakeTopLevel(WS_POPUP, {0, 0, 50, 50}, HWND(), testsupport::kNoDoubleClickClass);
    const UINT commData = RegisterWindowMessage("ZEL Comm Data");
    const std::string path = (testsupport::ProgramFolder() / "spy.log").string();
    // The spy writes until WriteTo(nullptr), so the last send leaves no line, and the file is read
    // after writing has stopped.
    plat::detail::MessageSpy::WriteTo(path.c_str());
    SendMessage(top, WM_USER, 1, 2);
    SendMessage(top, commData, 0, 0);
    SendMessage(other, WM_USER, 0, 0);
    plat::detail::MessageSpy::WriteTo(nullptr);
    SendMessage(top, WM_USER + 1, 0, 0);

    char window[16];
    std::snprintf(window, sizeof window, "%08X", top.value);
    char otherWindow[16];
    std::snprintf(otherWindow, sizeof otherWindow, "%08X", other.value);
    const std::string lead = std::to_string(GetCurrentThreadId()) + " ";
    const std::string self = std::string(window) + " TestWindow ";
    std::ifstream log(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    // A message that sends another takes two lines, one ending in an opening brace and one with
    // the result, with the inner entry indented by two spaces between them. A message without
    // nested sends stays on one line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         lead + self + "WM_USER 00000001 00000002 {",
                         lead + "  " + self + "WM_USER+1 00000005 00000006 -> 41",
                         lead + self + "WM_USER } -> 42",
                         lead + self + "\"ZEL Comm Data\" 00000000 00000000 -> 0",
                         lead + otherWindow + " TestWindowNoDblClk XM_FIRST 00000000 00000000 -> 0",
                     }));
}

}  // namespace
}  // namespace wintest
