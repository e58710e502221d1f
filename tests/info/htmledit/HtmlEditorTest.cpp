/*
 * Checks what an editor does around its page: the ids it takes, the notifications it sends its
 * host, how it reacts to messages of the control's window, and the settings written at creation.
 * SetUp has already made one ready editor, so the log and the registry hold its traces when a test
 * begins. Tests that care about later events call ClearLog first and then let the timer run
 * through Poll or Load.
 */
#include <gtest/gtest.h>

#include "platform/afx/FrameworkMessages.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowDataApi.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

TEST_F(HtmlEditorTest, TwoEditorsTakeTheirIdsFromTheInstanceNumber) {
    const auto second = MakeEditor();
    const int n = editor_->GetInstanceNumber();
    EXPECT_EQ(second->GetInstanceNumber(), n + 1);
    // Each instance takes two ids, the source view's first and then its own. With n = 1 the first
    // editor has 55555 and 55556, and the second goes on with 55557 and 55558.
    EXPECT_EQ(editor_->GetSourceView().GetDlgCtrlID(), static_cast<int>(55553 + 2 * n));
    EXPECT_EQ(editor_->GetDlgCtrlID(), static_cast<int>(55554 + 2 * n));
    // The next editor's ids follow: none is shared.
    EXPECT_EQ(second->GetSourceView().GetDlgCtrlID(), static_cast<int>(55555 + 2 * n));
    EXPECT_EQ(second->GetDlgCtrlID(), static_cast<int>(55556 + 2 * n));
    EXPECT_TRUE(editor_->IsEditorReady());
    // The placeholder only lends its place and is hidden once the editor stands there.
    EXPECT_FALSE(IsWindowVisible(placeholders_[0]->GetSafeHwnd()));
}

TEST_F(HtmlEditorTest, TheFirstReadyPageIsAnnouncedThenEveryPollAfterTheFilter) {
    // Two editors: ready, filtered, then the poll of each.
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{5000, 5003, 5003, 5004}));
    EXPECT_TRUE(Document().IsDesignMode());
    EXPECT_EQ(editor_->GetViewMode(), 2127);
    ClearLog();
    // A later load sends 5003 and 5004 but not 5000, which belongs to the first ready page.
    Load("<p>x</p>");
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{5003, 5004}));
    // Nothing loads: the timer stays off.
    ClearLog();
    Poll();
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(HtmlEditorTest, TheControlsWindowTellsFocusSelectionAndPastes) {
    const HWND control = Document().GetControl()->Window();
    ClearLog();
    // Losing the focus is told as 5002 and a released key as 5001, in the order the messages came.
    SendMessage(control, WM_KILLFOCUS, 0, 0);
    SendMessage(control, WM_KEYUP, 'A', 0);
    Pump();
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{5002, 5001}));
    // What a paste brought is filtered once the page is ready again.
    Dom().InsertAdjacentHtml(First("P").GetId(), plat::HtmlAdjacent::AfterEnd, "<p>x<script>y</script></p>");
    boxes_.clear();
    // The SCRIPT was put straight into the DOM, past the filter. Command 26 on the control's
    // window stands for the paste, and the filter runs at the next poll.
    SendMessage(control, WM_COMMAND, 26, 0);
    Poll();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Unsupported Tags");
    EXPECT_TRUE(Document().GetElementsByTagName("SCRIPT").empty());
}

TEST_F(HtmlEditorTest, MovingBeforeTheFirstPageIsReadyLeavesTheWindowsAlone) {
    // Made without pumping, so the first page is not ready yet and MoveEditor must leave the
    // rectangle as it is. After one Poll the same call takes effect.
    const auto early = MakeEditor(false);
    CRect before;
    early->GetWindowRect(&before);
    early->MoveEditor(0, 0, 100, 50, 0);
    CRect after;
    early->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    Poll();
    early->MoveEditor(0, 0, 100, 50, 0);
    early->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), 100);
}

TEST_F(HtmlEditorTest, CreationWritesTheDisplaySettings) {
    HKEY key;
    // The test only reads: the value was written while SetUp made the editor. The buffer is zeroed
    // and has room for "yes" with its terminator.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char value[8] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Display Inline Images", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "yes");
    RegCloseKey(key);
}

}  // namespace
}  // namespace htmledittest
