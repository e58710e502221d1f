/*
 * Finds the window showing a given popup menu and feeds a test's script into a running menu loop.
 * Steps queued with Then wait in IdleScript until RunNextStep takes them from an idle message.
 */
#include "tests/platform/afx/MenuFixture.h"

#include "platform/afx/PopupMenuConstants.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {

// Passes the menu and the result through LPARAM, since a captureless callback has no other way to
// reach them; no match leaves the null handle.
HWND PopupOf(HMENU menu) {
    struct Search {
        HMENU menu;
        HWND found;
    } search{menu, HWND()};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) {
            auto* s = reinterpret_cast<Search*>(lParam);
            char name[16] = {};
            GetClassName(hwnd, name, sizeof name);
            // The class is compared first because MN_GETHMENU means something to popup menu
            // windows alone.
            if (std::string_view(name) == POPUPMENU_CLASS && IsWindowVisible(hwnd) &&
                static_cast<DWORD>(SendMessage(hwnd, MN_GETHMENU, 0, 0)) == s->menu.value) {
                s->found = hwnd;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void MenuTest::SetUp() {
    AfxTest::SetUp();
    owner_ = MakeDialogOwner([] { EndMenu(); });
    ClearLog();
}

void MenuTest::Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }

bool MenuTest::ScriptDone() { return testsupport::IdleScript::Done(); }

void MenuTest::RunNextStep() { testsupport::IdleScript::RunNextStep(); }

RECT MenuTest::ItemRect(HMENU menu, int item) {
    RECT rect{};
    EXPECT_TRUE(GetMenuItemRect(HWND(), menu, static_cast<UINT>(item), &rect)) << "item " << item << " is not shown";
    return rect;
}

BEGIN_MESSAGE_MAP(ScriptedFrame, CFrameWnd)
    ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

void ScriptedFrame::OnEnterIdle(UINT nWhy, CWnd*) {
    // Dialogs send WM_ENTERIDLE too, with another reason code; without this check they would use
    // up menu steps.
    if (nWhy == MSGF_MENU) MenuTest::RunNextStep();
}

}  // namespace afxtest
