#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/CWinThread.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "shell/PageFrameApi.h"
#include "tests/app/SampleReportFixture.h"
#include "views/CPageTableWnd.h"

namespace menukeystest {
namespace {

class MenuKeysTest : public apptest::SampleReportTest {
protected:
    void PumpThroughApp() {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
    }
};

// Alt held with a menu's letter opens the main menu bar from the report's
// grid, which hands the characters typed into it to the page frame.
TEST_F(MenuKeysTest, AltWithAMenusLetterOpensTheMenuBarFromTheReport) {
    CViewCutPage* report = ActiveView(FindOpenPageView(26201, FALSE));
    ASSERT_NE(report, nullptr);
    CWnd* grid = report->GetTableWindow()->GetActiveGrid();
    ASSERT_NE(grid, nullptr);
    grid->SetFocus();
    std::vector<HWND> menuOwners;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) menuOwners.push_back(request.owner);
        return 0;
    });
    backend_->KeyDown(VK_MENU);
    backend_->PressKey('Q');
    backend_->KeyUp(VK_MENU);
    PumpThroughApp();
    EXPECT_EQ(menuOwners, std::vector<HWND>{AfxGetMainWnd()->m_hWnd});
}

}  // namespace
}  // namespace menukeystest
