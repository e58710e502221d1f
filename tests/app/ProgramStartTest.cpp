#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/ProgramStart.h"
#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyTables.h"
#include "foundation/AppPath.h"
#include "foundation/PageStyleInfo.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "resources/ShippedSettings.h"
#include "tools/settings/KeyboardLayoutApi.h"

namespace {

// The action the keys in force give Ctrl+5; -1 for none.
int CtrlFiveAction() {
    HotKeyRecord ctrl5;
    ctrl5.modifiers = HotKeyRecord::kCtrl;
    ctrl5.keyCode = '5';
    int action = -1;
    GetHotKeyTables().keys.Lookup(ctrl5.TableKey(), action);
    return action;
}

}  // namespace

// A first start killed between the settings files and the keyboard layout
// their page styles name leaves the layout to the next start; a user's own
// files stay as they are.
TEST(ProgramStartTest, EveryShippedSettingsFileAndTheKeyboardLayoutAreWrittenWhereMissing) {
    const CString layout = GetAppPath(kPathKeyboard) + "默认键盘";
    const struct {
        const char* folder;
        std::function<void()> killedStart;
    } kCases[] = {
        {"fresh", [] {}},
        {"killed before the layout", [] { ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str())); }},
    };
    for (const auto& [folder, killedStart] : kCases) {
        DeleteFile(layout);
        DeleteFile(GetWindowStyleIniPath());
        killedStart();
        ProgramStart::InstallSettings();
        ResetHotKeys();
        LoadKeyboardAndStyles();
        EXPECT_EQ(CtrlFiveAction(), 4) << folder;
    }

    ASSERT_TRUE(plat::ReplaceFileContents(layout.str(), "mine"));
    ASSERT_TRUE(plat::ReplaceFileContents(GetWindowStyleIniPath().str(), "[页面风格]\r\n"));
    ProgramStart::InstallSettings();
    EXPECT_EQ(plat::ReadFileContents(layout.str()), "mine");
    EXPECT_EQ(plat::ReadFileContents(GetWindowStyleIniPath().str()), "[页面风格]\r\n");
}
