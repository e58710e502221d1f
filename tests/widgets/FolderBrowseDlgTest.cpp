/*
 * Runs the folder picker as a modal dialog and checks what it hands back through the caller's
 * string. DoModal returns only when the dialog has ended, so each case first queues its selection
 * and button press with ChooseAndPress and opens the dialog afterwards. The queued step also keeps
 * the path on display in shown_, which can be compared once DoModal is back.
 */
#include "platform/afx/CTreeCtrl.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/FileApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CFolderBrowseDlg.h"

namespace widgetstest {
namespace {

class FolderBrowseDlgTest : public WidgetTest {
protected:
    // Selects the program folder's subfolder "报表" in the open picker and
    // presses the button.
    void ChooseAndPress(int button) {
        Then([this, button] {
            const HWND dialog = GetActiveWindow();
            CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(GetDlgItem(dialog, CFolderBrowseDlg::kTreeId)));
            const HTREEITEM program = tree->GetRootItem();
            // Expanded before the children are asked for, so the walk also finds them if a branch
            // is filled only on expansion.
            tree->Expand(program, TVE_EXPAND);
            for (HTREEITEM item = tree->GetChildItem(program); item; item = tree->GetNextSiblingItem(item)) {
                if (tree->GetItemText(item) == "报表") tree->SelectItem(item);
            }
            char path[MAX_PATH] = {};
            // Read after the selection and before the click, since the button ends the dialog and
            // its controls go with it.
            GetDlgItemText(dialog, CFolderBrowseDlg::kPathId, path, MAX_PATH);
            shown_ = path;
            Click(GetDlgItem(dialog, button), {5, 5});
        });
    }

    CString shown_;
};

TEST_F(FolderBrowseDlgTest, OkHandsBackTheSelectedFolderAndCancelLeavesTheResultAlone) {
    CreateDirectory("C:\\JolenStar\\报表", nullptr);
    CString result = "unchanged";
    CFolderBrowseDlg cancelled(Owner(), &result);
    ChooseAndPress(IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(shown_, "C:\\JolenStar\\报表");
    EXPECT_EQ(result, "unchanged");

    CFolderBrowseDlg chosen(Owner(), &result);
    ChooseAndPress(IDOK);
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(result, "C:\\JolenStar\\报表");
    // Without a result string OK still ends the dialog.
    CFolderBrowseDlg unused(Owner(), nullptr);
    ChooseAndPress(IDOK);
    EXPECT_EQ(unused.DoModal(), IDOK);
}

}  // namespace
}  // namespace widgetstest
