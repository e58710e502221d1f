#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/CalcJobContext.h"
#include "formula/NameValuePair.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "app/ProgramWiringApi.h"
#include "chart/core/ChartServices.h"
#include "frame/CompileDataServices.h"
#include "frame/CompileDataState.h"
#include "frame/FrameServices.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CCompManLib.h"
#include "shell/ShellServices.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "resources/ShippedSettings.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "tests/app/CalcWindowsFixture.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/support/ui/WaitUntil.h"

namespace screeningtest {
namespace {

constexpr UINT kCustomScreening = 29865;
constexpr WPARAM kRangeChosen = 1;
// The controls of the formula manager's screening window.
constexpr int kFormulaId = 1001;
constexpr int kLineId = 1002;
constexpr int kComparisonId = 1003;
constexpr int kFirstValueId = 1004;
constexpr int kStartScreeningId = 1008;
constexpr int kSummaryId = 1010;
constexpr int kAddConditionId = 1012;
constexpr int kIntelligentId = 1022;
// 功能 > 预警系统 and its controls.
constexpr UINT kAlarmSystem = 29869;
constexpr int kStartMonitorId = 1009;
constexpr int kStopMonitorId = 1010;
constexpr int kMonitorStateId = 1012;
constexpr int kAlarmSoundId = 1021;
constexpr int kAlarmTextId = 1022;
constexpr int kAlarmCountId = 1024;

// The program on the sample market: the screening window as 功能 opens
// it, run over the sample's Shanghai A shares.
class ScreeningWindowTest : public apptest::CalcWindowsTest {
protected:
    static void Choose(HWND dialog, int id, const char* text) {
        SendDlgItemMessage(dialog, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    }
    static void ChooseShanghaiShares(HWND window) {
        const std::vector<NameValuePair> range{{"上证A股", 0x1101}};
        SendMessage(window, g_msgCompileData, kRangeChosen, reinterpret_cast<LPARAM>(&range));
    }
    // A condition on a formula's line: its comparison and first value.
    static void SetCondition(HWND window, const char* formula, const char* line, const char* comparison,
                             const char* value) {
        Choose(window, kFormulaId, formula);
        SetDlgItemText(window, kLineId, line);
        Choose(window, kComparisonId, comparison);
        SetDlgItemText(window, kFirstValueId, value);
    }
    // Started with an empty summary, a run ends with its summary.
    static void RunScreening(HWND window) {
        // The job thread reports its end before it leaves; a start before it
        // has left is refused, and the summary would stay empty.
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return GetCalcJobContext().state.load() == CalcJobContext::kIdle; }, "the last job's thread to leave"));
        Click(window, kStartScreeningId);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !Text(window, kSummaryId).empty(); }, "the screening's end"));
    }

    // 功能 > 预警系统 watching the Shanghai A shares for a condition every
    // share meets (with its sound, or silent), once the first hit is
    // listed; null when that fails.
    HWND StartMonitorUntilAHit(bool sound = false) {
        AfxGetMainWnd()->SendMessage(WM_COMMAND, kAlarmSystem, 0);
        Pump();
        const HWND alarm = GetCompileDataState().alarmEngineWindow;
        if (!IsWindow(alarm)) return HWND();
        ChooseShanghaiShares(alarm);
        SetCondition(alarm, "CLOSE", "", "大于", "0");
        CheckDlgButton(alarm, kAlarmSoundId, sound ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(alarm, kAlarmTextId, BST_UNCHECKED);
        Click(alarm, kStartMonitorId);
        EXPECT_EQ(Text(alarm, kMonitorStateId).rfind("监控中: CLOSE, ", 0), 0U) << Text(alarm, kMonitorStateId);
        const bool hit = testsupport::WaitUntil([&] { return Text(alarm, kAlarmCountId) != "共0条预警"; }, "a hit");
        return hit ? alarm : HWND();
    }

    // The count of "共选中 N 个" in the summary; -1 without one.
    static int SelectedCount(HWND window) {
        const std::string summary = Text(window, kSummaryId);
        const std::size_t at = summary.find("共选中 ");
        return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + std::strlen("共选中 "));
    }
};

// 功能 > 预警系统 watches the sample's Shanghai A shares: a condition that
// every share meets lists its hits as the monitor passes them, and
// 停止监控 ends the monitor without waiting for its interval.
TEST_F(ScreeningWindowTest, TheAlarmSystemListsTheMonitorsHitsUntilStopped) {
    const HWND alarm = StartMonitorUntilAHit();
    ASSERT_TRUE(IsWindow(alarm));

    Click(alarm, kStopMonitorId);
    EXPECT_EQ(Text(alarm, kMonitorStateId), "监控已停止");
    EXPECT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().monitorState.load() == 0; },
                                       "the monitor's end"));
}

// An alarm with its sound plays the alarm sound the program ships, and
// nothing of it reaches the terminal the program was started from.
TEST_F(ScreeningWindowTest, AnAlarmsSoundIsTheShippedAlarmSoundAndPrintsNothing) {
    ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
    const auto desktop = std::make_shared<plat::HeadlessDesktop>();
    plat::Desktop::Install(desktop);
    testing::internal::CaptureStderr();
    const HWND alarm = StartMonitorUntilAHit(true);
    const std::string printed = testing::internal::GetCapturedStderr();
    plat::Desktop::Install(nullptr);
    ASSERT_TRUE(IsWindow(alarm));
    Click(alarm, kStopMonitorId);

    const std::string sound = plat::HostPath(GetAppPath(kPathSetting).str() + "AlarmSound.wav").string();
    const std::vector<std::string> calls = desktop->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PlaySound " + sound + " loop");
    EXPECT_EQ(printed, "");
}

// 功能 > 定制选股 shows the screening window; two conditions that must both
// hold select fewer shares than the one that every share meets, and the
// intelligent selection writes each condition's shares into
// "IntelligentSelect.ini".
TEST_F(ScreeningWindowTest, TheCustomScreeningRunsConditionSchemesOverTheSampleShares) {
    AfxGetMainWnd()->SendMessage(WM_COMMAND, kCustomScreening, 0);
    Pump();
    const HWND handle = GetCompileDataState().screeningWindow;
    ASSERT_TRUE(IsWindow(handle));
    EXPECT_TRUE(IsWindowVisible(handle));
    ChooseShanghaiShares(handle);

    SetCondition(handle, "CLOSE", "", "大于", "0");
    RunScreening(handle);
    const int every = SelectedCount(handle);
    EXPECT_GT(every, 2);

    Click(handle, kAddConditionId);
    SetCondition(handle, "ZHANGDIEFUDU", "", "大于", "0");
    Click(handle, kAddConditionId);
    RunScreening(handle);
    const int rising = SelectedCount(handle);
    EXPECT_GE(rising, 0);
    EXPECT_LT(rising, every);

    const CString file = GetAppPath(kPathSetting) + "IntelligentSelect.ini";
    CheckDlgButton(handle, kIntelligentId, BST_CHECKED);
    RunScreening(handle);
    std::vector<CString> closes;
    IniReadSectionKeys("CLOSE", closes, file);
    EXPECT_EQ(static_cast<int>(closes.size()), every);
    std::vector<CString> risers;
    IniReadSectionKeys("ZHANGDIEFUDU", risers, file);
    EXPECT_FALSE(risers.empty());
    EXPECT_NE(Text(handle, kSummaryId).find("智能选股: CLOSE " + std::to_string(every) + " 个"), std::string::npos);
}

// The alarm window going away while its monitor watches, as the library
// closes its windows and as the program ends: the monitor has ended by
// then, and never reads the window's item after it is gone.
TEST_F(ScreeningWindowTest, TheAlarmSystemsMonitorEndsBeforeItsWindowGoes) {
    const std::pair<const char*, void (*)()> closings[] = {
        {"the library's windows closed", [] { GetCompManLib()->CloseCompile(0); }},
        {"the program's end", [] { AfxGetMainWnd()->DestroyWindow(); }},
    };
    for (const auto& [what, close] : closings) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(IsWindow(StartMonitorUntilAHit()));
        close();
        EXPECT_EQ(GetCalcJobContext().monitorState.load(), CalcJobContext::kIdle);
    }
}

}  // namespace
}  // namespace screeningtest
