/*
 * Checks listing processes, bringing a running program to the front, starting it otherwise, and
 * showing system errors. The fixture replaces the process table with a fake one and the desktop
 * with a headless one that records calls, so no real process is started or activated. Tests change
 * the table between calls and then look at the recorded desktop calls and starts. Process 100
 * stands for the program itself and is activated through its own windows instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CProcessActivator.h"
#include "foundation/CProcessEnumerator.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"

namespace foundationtest {
namespace {

// Gives each test a fresh desktop and process table. Processes 300 and 301 have a window, 302 has
// none, which decides between activating and starting.
class ProcessUtilitiesTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::Desktop::Install(desktop_);
        processes_.processes = {{100, "C:\\JolenStar\\JolenStar.exe"},
                                {7, "sh"},
                                {300, "Z:\\opt\\tools\\Viewer.exe"},
                                {301, "viewer.exe"},
                                {302, "Z:\\opt\\tools\\Quiet.exe"}};
        desktop_->AddProcessWindow(300);
        desktop_->AddProcessWindow(301);
    }
    void TearDown() override {
        // The desktop is taken out before the base class tears down, the reverse of the order in
        // SetUp.
        plat::Desktop::Install(nullptr);
        UiTest::TearDown();
    }

    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
    testsupport::FakeProcessControl processes_;
};

TEST_F(ProcessUtilitiesTest, TheEnumeratorWalksTheProcessTableAndStartsOverAfterEachListing) {
    const auto enumerator = CreateProcessEnumerator();
    // Nothing is listed before Enumerate. Next returns null at the end of the list too, which is
    // what stops the loop below.
    EXPECT_EQ(enumerator->Next(), nullptr);
    ASSERT_TRUE(enumerator->Enumerate());
    std::vector<DWORD> ids;
    while (const CProcessEntry* entry = enumerator->Next()) ids.push_back(entry->id);
    EXPECT_EQ(ids, (std::vector<DWORD>{100, 7, 300, 301, 302}));
    EXPECT_EQ(enumerator->Next(), nullptr);
    ASSERT_TRUE(enumerator->Enumerate());
    EXPECT_EQ(enumerator->Next()->name, "C:\\JolenStar\\JolenStar.exe");
    enumerator->Clear();
    EXPECT_EQ(enumerator->Next(), nullptr);
}

TEST_F(ProcessUtilitiesTest, ARunningProgramIsActivatedInsteadOfStartedTwice) {
    // The path matches process 300 without regard to letter case. As that one is activated, the
    // "-a" is not passed to anything.
    EXPECT_TRUE(StartOrActivateProgram("Z:\\OPT\\Tools\\viewer.EXE", {"-a"}, ""));
    EXPECT_EQ(desktop_->Calls(), (std::vector<std::string>{"ActivateProcess 300"}));
    EXPECT_TRUE(processes_.starts.empty());

    // A process known by its name alone is the program of that file name;
    // a name that only occurs inside the path is not.
    processes_.processes = {{7, "sh"}, {301, "viewer.exe"}};
    desktop_->ClearCalls();
    EXPECT_TRUE(ActivateRunningProgram("Z:\\other\\Viewer.exe"));
    // "ashare.exe" contains the name "sh" of process 7, so a search for the name anywhere in the
    // path would activate the wrong process.
    EXPECT_FALSE(ActivateRunningProgram("Z:\\opt\\ashare.exe"));
    EXPECT_EQ(desktop_->Calls(), (std::vector<std::string>{"ActivateProcess 301"}));

    // Not running, or running without a window to show: started.
    processes_.processes = {{302, "Z:\\opt\\tools\\Quiet.exe"}};
    EXPECT_TRUE(StartOrActivateProgram("Z:\\opt\\tools\\quiet.exe", {"-a"}, "Z:\\opt"));
    EXPECT_TRUE(StartOrActivateProgram("Z:\\opt\\tools\\New.exe", {}, ""));
    ASSERT_EQ(processes_.starts.size(), 2u);
    EXPECT_EQ(processes_.starts[0].program, "Z:\\opt\\tools\\quiet.exe");
    EXPECT_EQ(processes_.starts[0].arguments, (std::vector<std::string>{"-a"}));
    EXPECT_EQ(processes_.starts[0].folder, "Z:\\opt");
    // With no id to hand out, the fake start fails, and the failure reaches the caller.
    processes_.startedId.reset();
    EXPECT_FALSE(StartOrActivateProgram("Z:\\opt\\tools\\New.exe", {}, ""));
}

TEST_F(ProcessUtilitiesTest, OurOwnProcessNeedsAVisibleTitledWindow) {
    // The style lacks WS_VISIBLE, so this window stays hidden. It must neither count as a window
    // to activate nor be shown by the attempt.
    const HWND hidden = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    const HWND untitled = MakeTopLevel();
    SetWindowText(untitled, "");
    CProcessActivator activator;
    EXPECT_FALSE(activator.ActivateProcess(100));
    EXPECT_FALSE(IsWindowVisible(hidden));
    const HWND titled = MakeTopLevel();
    SetWindowText(titled, "行情");
    // A minimized window still qualifies; activating has to restore it as well as make it the
    // active one.
    ShowWindow(titled, SW_MINIMIZE);
    EXPECT_TRUE(activator.ActivateProcess(100));
    EXPECT_EQ(GetActiveWindow(), titled);
    EXPECT_FALSE(IsIconic(titled));
}

TEST_F(ProcessUtilitiesTest, ErrorsAreShownWithTheirDescription) {
    CString message;
    EXPECT_TRUE(FormatSystemMessage(2, message));
    EXPECT_EQ(message, "找不到指定的文件。");
    EXPECT_FALSE(FormatSystemMessage(99999, message));
    std::vector<CString> boxes;
    // The hook answers the message boxes with IDOK, so the test does not wait for a user, and
    // collects their texts. Its list is declared first and so outlives it.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        boxes.push_back(request.text);
        EXPECT_NE(request.style & MB_ICONERROR, 0u);
        return IDOK;
    });
    CProcessActivator().ShowError(99999, "启动失败");
    CProcessActivator().ShowError(5, "启动失败");
    // The caller's text and the system's description stand on separate lines; a code without a
    // description, such as 99999, gets "Unknown error." instead.
    EXPECT_EQ(boxes, (std::vector<CString>{"启动失败\r\nUnknown error.", "启动失败\r\n拒绝访问。"}));
}

}  // namespace
}  // namespace foundationtest
