/*
 * Drives a text prompt, a progress dialog and a percentage bar through live windows and checks
 * what they show and draw. Modal work is scripted ahead: steps queued with Then run while the
 * prompt is up, and a hook answers message boxes and records them. The progress dialog keeps its
 * running flag and stop callback in static members, so the fixture sets both before a test starts,
 * and the stop test sets the flag again for its cases. Heap-made progress dialogs clear the
 * caller's pointer when they go, and the tests read that pointer to learn whether a dialog closed.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CDlgProgress.h"
#include "widgets/CDlgPublicInput.h"
#include "widgets/CPercentBar.h"

namespace widgetstest {
namespace {

constexpr int kInputEdit = 10246;
constexpr int kStatusText = 1003;
constexpr int kDetailsButton = 10321;
constexpr int kDetailLog = 10320;

CRect WindowRectOf(HWND hwnd) {
    CRect rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

CString TextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

class SmallDialogsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        CDlgProgress::s_bCalculationRunning = FALSE;
        // The callback captures nothing, which is why stops_ is a static member; being static, it
        // also has to be zeroed here for the next test.
        CDlgProgress::s_pfnStopCalculation = [] { ++stops_; };
        stops_ = 0;
    }
    void TearDown() override {
        // The callback is static too and would stay installed after this fixture is gone.
        CDlgProgress::s_pfnStopCalculation = nullptr;
        WidgetTest::TearDown();
    }
    // Message boxes are answered in turn and their texts and captions kept.
    void AnswerMessageBoxes(std::vector<INT_PTR> answers) {
        answers_ = std::move(answers);
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // Modal requests of other kinds are declined here, so the scripted answers are spent
            // on message boxes alone.
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            // Recorded before an answer is picked, so a box counts even when no answer is left. An
            // empty caption gives a text that starts with the bar.
            boxes_.push_back(request.caption + "|" + request.text);
            // Once the list runs out, further boxes get IDOK; an empty list therefore accepts them
            // all.
            if (answers_.empty()) return IDOK;
            const INT_PTR answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
    }

    static inline int stops_ = 0;
    std::vector<INT_PTR> answers_;
    std::vector<CString> boxes_;
};

TEST_F(SmallDialogsTest, TheInputRefusesWhatItsChecksForbidUntilATextPasses) {
    AnswerMessageBoxes({});
    const std::vector<CString> names{"101", "202"};
    CDlgPublicInput input(Owner());
    const auto typeAndPress = [&](const char* text) {
        // text is copied because the step runs after this call has returned, when the parameter no
        // longer exists.
        Then([&, text] {
            SetDlgItemText(GetActiveWindow(), kInputEdit, text);
            backend_->PressKey(VK_RETURN);
        });
    };
    // This step and the ones below must be queued before DoInput, which does not return until the
    // dialog closes.
    Then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ(TextOf(dialog), "请输入名称...");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 10245)), "板块名称：");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kInputEdit));
        // EM_GETSEL packs the start in the low word and the end in the high word; two double-byte
        // characters end at 4.
        EXPECT_EQ(SendMessage(GetFocus(), EM_GETSEL, 0, 0), MAKELONG(0, 4));  // "旧名" selected
    });
    // A refusal leaves the dialog open, so the next step finds it again. "12a" fails the digit
    // check, the empty text the check for emptiness, and "202" is already in names.
    typeAndPress("12a");
    typeAndPress("");
    typeAndPress("202");
    Then([&] {
        const HWND edit = GetDlgItem(GetActiveWindow(), kInputEdit);
        EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 3));  // the refused name is selected
    });
    // Digits, not empty and not in names: this one passes and ends the dialog with IDOK.
    typeAndPress("88");
    EXPECT_EQ(input.DoInput("请输入名称...", "板块名称：", "旧名", &names, CDlgPublicInput::kDigitsOnly), IDOK);
    EXPECT_EQ(boxes_, (std::vector<CString>{"错误|请输入数字", "|不允许空字符串", "|该命名已经存在，请重新输入"}));
    EXPECT_EQ(input.m_strText, "88");
}

TEST_F(SmallDialogsTest, AProgressWindowWithoutDetailsIsShortAndItsDetailsButtonOpensTheLog) {
    CDlgProgress* quiet = nullptr;
    // The constructor gets the address of the pointer that will hold its result, so the variable
    // has to outlive the dialog. Nothing here deletes the object; DestroyWindow is enough.
    quiet = new CDlgProgress(0, &quiet, Owner(), FALSE);
    const HWND details = GetDlgItem(quiet->m_hWnd, kDetailsButton);
    EXPECT_TRUE(quiet->IsWindowVisible());
    EXPECT_FALSE(IsWindowVisible(details));
    EXPECT_EQ(TextOf(GetDlgItem(quiet->m_hWnd, IDCANCEL)), "关闭");
    // The short window is measured from the details button even though that button is hidden.
    EXPECT_EQ(WindowRectOf(quiet->m_hWnd).bottom, WindowRectOf(details).bottom + 10);
    quiet->DestroyWindow();
    EXPECT_EQ(quiet, nullptr);  // the slot is cleared and the dialog gone

    CDlgProgress* progress = nullptr;
    progress = new CDlgProgress(0, &progress, Owner(), TRUE);
    const HWND log = GetDlgItem(progress->m_hWnd, kDetailLog);
    // The button is a toggle: the first click makes the window end 5 pixels below the log, the
    // second 5 pixels above the log's top.
    Click(GetDlgItem(progress->m_hWnd, kDetailsButton), {5, 5});
    EXPECT_EQ(WindowRectOf(progress->m_hWnd).bottom, WindowRectOf(log).bottom + 5);
    Click(GetDlgItem(progress->m_hWnd, kDetailsButton), {5, 5});
    EXPECT_EQ(WindowRectOf(progress->m_hWnd).bottom, WindowRectOf(log).top - 5);
    progress->DestroyWindow();
}

TEST_F(SmallDialogsTest, ProgressReportsGoToTheStatusLineTheLogAndTheBar) {
    // A stack object without a slot: it is still called after DestroyWindow, so the end of its
    // window must not delete it.
    CDlgProgress progress(0, nullptr, Owner(), TRUE);
    for (int i = 1; i <= 30; ++i) {
        CString line;
        line.Format("第%d步", i);
        EXPECT_TRUE(progress.OnProgress(i, 30, FALSE, line));
    }
    EXPECT_TRUE(progress.OnProgress(5, 0, FALSE, ""));  // nothing to do: no division
    // The report with the empty text did not wipe the line, which still shows step 30.
    EXPECT_EQ(TextOf(GetDlgItem(progress.m_hWnd, kStatusText)), "第30步");
    const HWND log = GetDlgItem(progress.m_hWnd, kDetailLog);
    CString text;
    CWnd::FromHandle(log)->GetWindowText(text);
    // In double-byte text a one-digit step takes 2 + 1 + 2 bytes and the line break 2, so two
    // lines make 14. A two-digit step makes 8.
    EXPECT_EQ(text.Left(14), "第1步\r\n第2步\r\n");
    EXPECT_EQ(text.Right(8), "第30步\r\n");
    EXPECT_GT(SendMessage(log, EM_GETFIRSTVISIBLELINE, 0, 0), 20);  // scrolled to the end
    EXPECT_TRUE(progress.SetPos(0.25f));
    progress.DestroyWindow();
    EXPECT_FALSE(progress.OnProgress(1, 2, FALSE, ""));  // the window's end asks the work to stop
    EXPECT_FALSE(progress.SetPos(0.5f));
}

TEST_F(SmallDialogsTest, StopActsByItsModeAndAskedQuestionsCanKeepTheWorkRunning) {
    struct Case {
        int mode;
        BOOL calculating;
        BOOL noConfirm;
        std::vector<INT_PTR> answers;
        // Caption and text joined by a bar, or null when no box may appear.
        const char* box;
        bool closes;
        // The window still exists but can no longer be seen, unlike a closed one.
        bool hidden;
        int stops;
        BOOL stillCalculating;
    };
    // Modes 4 and 6 ask while a calculation runs, and IDNO leaves everything as it was. After
    // IDYES mode 6 calls the stop callback and mode 4 does not; m_bNoConfirm skips the question of
    // mode 6. Mode 3 calls the callback unasked, 999 hides the window while work goes on, and 5
    // and 1 just close it.
    const Case cases[] = {
        {4, TRUE, FALSE, {IDNO}, "提示：|当前正在处理，是否终止？", false, false, 0, TRUE},
        {4, TRUE, FALSE, {IDYES}, "提示：|当前正在处理，是否终止？", true, false, 0, FALSE},
        {4, FALSE, FALSE, {}, nullptr, true, false, 0, FALSE},
        {6, TRUE, FALSE, {IDNO}, "提示|这将导致计算结果不完整甚至错误!\n确实要停止吗?", false, false, 0, TRUE},
        {6, TRUE, FALSE, {IDYES}, "提示|这将导致计算结果不完整甚至错误!\n确实要停止吗?", true, false, 1, FALSE},
        {6, TRUE, TRUE, {}, nullptr, true, false, 1, FALSE},
        {3, TRUE, FALSE, {}, nullptr, true, false, 1, FALSE},
        {999, TRUE, FALSE, {}, nullptr, false, true, 0, TRUE},
        {5, TRUE, FALSE, {}, nullptr, true, false, 0, FALSE},
        {1, TRUE, FALSE, {}, nullptr, true, false, 0, FALSE},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        stops_ = 0;
        AnswerMessageBoxes(c.answers);
        CDlgProgress::s_bCalculationRunning = c.calculating;
        CDlgProgress* progress = nullptr;
        progress = new CDlgProgress(0, &progress, Owner(), FALSE);
        progress->m_nStopMode = c.mode;
        progress->m_bNoConfirm = c.noConfirm;
        // Kept apart because progress is null once the dialog has closed.
        const HWND window = progress->m_hWnd;
        SendMessage(window, WM_CLOSE, 0, 0);
        Pump();
        const std::string label = std::to_string(c.mode) + (c.answers.empty() ? "" : " answered");
        EXPECT_EQ(boxes_, c.box ? std::vector<CString>{c.box} : std::vector<CString>{}) << label;
        EXPECT_EQ(progress == nullptr, c.closes) << label;
        EXPECT_EQ(IsWindow(window) && !IsWindowVisible(window), c.hidden) << label;
        EXPECT_EQ(stops_, c.stops) << label;
        // Mode 4 stops the calculation, and so does any progress dialog's end.
        EXPECT_EQ(CDlgProgress::s_bCalculationRunning.load(), c.stillCalculating) << label;
        // A refused stop and mode 999 leave the dialog alive. It must go before the slot it points
        // to leaves scope.
        if (progress) progress->DestroyWindow();
    }
}

TEST_F(SmallDialogsTest, AProgressWindowWhoseStopIsDisabledHidesItAndIgnoresStop) {
    CDlgProgress* progress = nullptr;
    progress = new CDlgProgress(0, &progress, Owner(), FALSE);
    progress->EnableStop(FALSE);
    EXPECT_FALSE(progress->GetDlgItem(IDCANCEL)->IsWindowVisible());
    // Sent directly, since the hidden button cannot be clicked; the command itself has to be
    // ignored.
    progress->SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->IsStopClick(nullptr));
    progress->EnableStop(TRUE);
    EXPECT_TRUE(progress->GetDlgItem(IDCANCEL)->IsWindowVisible());
    progress->DestroyWindow();
}

TEST_F(SmallDialogsTest, ThePercentBarFillsARedToBlueGradientUpToItsPositionAndWritesThePercentage) {
    const HWND parent = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 220, 40});
    CPercentBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), CWnd::FromHandle(parent), 1));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        float position;
        const char* text;
        // The last pixel of the gradient, -1 for none.
        int lastFilled;
    };
    // Both results are cut, not rounded: 0.257 of 200 is 51.4, so 51 pixels from 0 to 50 are
    // filled, and 25.7 is written as 25%.
    for (const Case& c : {Case{0.5f, "50%", 99}, Case{0.0f, "0%", -1}, Case{1.0f, "100%", 199}, Case{0.257f, "25%", 50}}) {
        bar.SetPos(c.position);
        bar.UpdateWindow();
        std::string texts;
        // The pieces are joined, so a text drawn in parts still compares whole.
        for (const auto& record : PaintRecorded(bar.m_hWnd)->RecordsOf(plat::DrawOp::Text)) texts += record.text;
        EXPECT_EQ(texts, c.text) << c.text;
        // One above the highest red, so the first pixel passes the falling check.
        int red = 256;
        for (int x = 0; x < 200; ++x) {
            const COLORREF pixel = ScreenPixel(bar.m_hWnd, {x, 1});
            if (x > c.lastFilled) {
                EXPECT_EQ(pixel, face) << c.text << " at " << x;
                continue;
            }
            // Red falls and blue rises in step from pure red.
            EXPECT_LE(GetRValue(pixel), red) << c.text << " at " << x;
            EXPECT_EQ(GetRValue(pixel) + GetBValue(pixel), 255) << c.text << " at " << x;
            EXPECT_EQ(GetGValue(pixel), 0) << c.text << " at " << x;
            red = GetRValue(pixel);
        }
        if (c.lastFilled >= 0) {
            EXPECT_EQ(ScreenPixel(bar.m_hWnd, {0, 1}), RGB(255, 0, 0)) << c.text;
        }
    }
    // Half of a 200-pixel bar ends in purple.
    bar.SetPos(0.5f);
    bar.UpdateWindow();
    const COLORREF middle = ScreenPixel(bar.m_hWnd, {99, 1});
    // The gradient spans the whole bar, not the filled part: at 99 of 200 red is 255 * (1 - 99 /
    // 200), about 129. Squeezed into the filled half, it would be almost pure blue here.
    EXPECT_NEAR(GetRValue(middle), 128, 2);
    EXPECT_NEAR(GetBValue(middle), 127, 2);
    bar.DestroyWindow();
}

}  // namespace
}  // namespace widgetstest
