/*
 * Checks the waiting notice that ShowWaitPrompt puts up from a thread of its own. The fixture
 * installs MakeTestPrompt as the factory, and the CTestPrompt it makes records its window, thread
 * and times in static atomics. The test thread polls those with WaitUntil, as the dialog lives on
 * the other thread. Each test must end with the prompt closed before the factory is taken away,
 * which TearDown does.
 */
#include <atomic>
#include <cstdint>

#include "platform/base/CRect.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/COpenPromptThread.h"
#include "widgets/CPromptDialogBase.h"
#include "widgets/WidgetServices.h"

namespace widgetstest {
namespace {

using testsupport::WaitUntil;

constexpr UINT kPromptDialog = 61400;
constexpr int kPromptText = 61401;

// The notice dialog as the information layer would make it: its text in
// a static; it notes when and on which thread it was made and shown.
class CTestPrompt : public CPromptDialogBase {
public:
    // Atomic because the prompt's thread writes these while the test thread reads them.
    static inline std::atomic<HWND> s_window;
    static inline std::atomic<DWORD> s_thread{0};
    static inline std::atomic<std::uint64_t> s_madeAt{0};
    static inline std::atomic<std::uint64_t> s_shownAt{0};

    CTestPrompt(const char* text, CPromptDialogBase** ppSlot) : CPromptDialogBase(kPromptDialog, nullptr), m_text(text) {
        // The slot is set before Create, so it is already known while the window is being made.
        SetOwnerSlot(ppSlot);
        Create(kPromptDialog, nullptr);
        s_thread = GetCurrentThreadId();
        s_madeAt = plat::Clock::Now();
        // Stored last: whoever sees the new window here can also rely on the thread and the time
        // of making.
        s_window = m_hWnd;
    }

    BOOL ShowPrompt(int nCmdShow) override {
        // Hiding bypasses the text check and leaves the noted time alone.
        if (nCmdShow == SW_HIDE) return ShowWindow(SW_HIDE);
        // A prompt without text refuses to show, and the caller gets FALSE.
        if (m_text.IsEmpty()) return FALSE;
        s_shownAt = plat::Clock::Now();
        return ShowWindow(nCmdShow);
    }
    void SetPromptText(const char* text) override {
        m_text = text;
        SetDlgItemText(kPromptText, m_text);
        // An empty text hides the prompt, but a new text does not show it; that takes a call of
        // ShowPrompt.
        if (m_text.IsEmpty()) ShowWindow(SW_HIDE);
    }

protected:
    BOOL OnInitDialog() override {
        CPromptDialogBase::OnInitDialog();
        // Runs inside Create, when m_text already holds the constructor's text.
        SetDlgItemText(kPromptText, m_text);
        return TRUE;
    }

private:
    CString m_text;
};

CPromptDialogBase* MakeTestPrompt(CWnd*, const char* text, CPromptDialogBase** ppSlot) {
    return new CTestPrompt(text, ppSlot);
}

CString PromptText() {
    // Holds up to 63 bytes of text, enough for the prompts compared here.
    char text[64] = {};
    GetDlgItemText(CTestPrompt::s_window.load(), kPromptText, text, sizeof text);
    return text;
}

class WaitPromptTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GetWidgetServices().makePrompt = &MakeTestPrompt;
        // The statics outlive a test, so the last test's window and time are cleared.
        CTestPrompt::s_window = HWND();
        CTestPrompt::s_shownAt = 0;
    }
    void TearDown() override {
        // The prompt goes first, while the factory and the base fixture are still in place.
        ClosePrompt();
        GetWidgetServices().makePrompt = nullptr;
        WidgetTest::TearDown();
    }
    static void ClosePrompt() {
        const HWND prompt = CTestPrompt::s_window;
        if (!IsWindow(prompt)) return;
        // The window belongs to another thread, so the close is posted and its end awaited. With
        // no prompt open the function returns earlier, which lets TearDown call it after any test.
        PostMessage(prompt, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([prompt] { return !IsWindow(prompt); }, "the prompt's end"));
    }
    // Visibility and text must both match, as a prompt may already hold its text while still
    // hidden.
    static bool Shown(const char* text) { return IsWindowVisible(CTestPrompt::s_window.load()) && PromptText() == text; }
};

TEST_F(WaitPromptTest, ThePromptShowsASecondLaterOnItsOwnThreadAndLaterTextsReplaceItsTextAtOnce) {
    const std::uint64_t start = plat::Clock::Now();
    ShowWaitPrompt("正在连接服务器...");
    // The time is noted before the window shows: wait for the window.
    ASSERT_TRUE(WaitUntil([] { return Shown("正在连接服务器..."); }, "the prompt"));
    const HWND prompt = CTestPrompt::s_window;
    EXPECT_NE(CTestPrompt::s_thread.load(), GetCurrentThreadId());
    // The subtraction is unsigned: a time before start would wrap to a huge number and fail this
    // check.
    EXPECT_LT(CTestPrompt::s_madeAt - start, 1000u);  // made at once, hidden
    EXPECT_GE(CTestPrompt::s_shownAt - start, 1000u);  // shown a second later
    // Without a parent it stands in the middle of the work area.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect rect;
    GetWindowRect(prompt, &rect);
    // One pixel of tolerance allows for rounding when an odd size is halved.
    EXPECT_NEAR(rect.CenterPoint().x, CRect(work).CenterPoint().x, 1);
    EXPECT_NEAR(rect.CenterPoint().y, CRect(work).CenterPoint().y, 1);

    const std::uint64_t later = plat::Clock::Now();
    ShowWaitPrompt("正在下载数据...");
    ASSERT_TRUE(WaitUntil([] { return Shown("正在下载数据..."); }, "the second text"));
    // With the prompt already up, the one second delay does not apply again.
    EXPECT_LT(plat::Clock::Now() - later, 1000u);
    // A hidden prompt shows again with the next text.
    ShowWindow(prompt, SW_HIDE);
    ShowWaitPrompt("正在安装...");
    ASSERT_TRUE(WaitUntil([] { return Shown("正在安装..."); }, "the prompt shown again"));
    // The same window proves that the hidden prompt was reused and not replaced.
    EXPECT_EQ(CTestPrompt::s_window.load(), prompt);
}

TEST_F(WaitPromptTest, OnceThePromptIsClosedTheNextOneStartsAnotherThread) {
    ShowWaitPrompt("第一");
    ASSERT_TRUE(WaitUntil([] { return Shown("第一"); }, "the first prompt"));
    // Kept before closing, since the second prompt overwrites the statics.
    const HWND first = CTestPrompt::s_window;
    const DWORD firstThread = CTestPrompt::s_thread;
    ClosePrompt();
    CTestPrompt::s_shownAt = 0;
    const std::uint64_t start = plat::Clock::Now();
    ShowWaitPrompt("第二");
    ASSERT_TRUE(WaitUntil([] { return Shown("第二"); }, "the second prompt"));
    EXPECT_NE(CTestPrompt::s_window.load(), first);
    EXPECT_NE(CTestPrompt::s_thread.load(), firstThread);
    // A new prompt waits its full second again, counted from its own request.
    EXPECT_GE(CTestPrompt::s_shownAt - start, 1000u);
}

}  // namespace
}  // namespace widgetstest
