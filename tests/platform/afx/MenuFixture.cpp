#include "tests/platform/afx/MenuFixture.h"

#include "platform/afx/PopupMenuConstants.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace afxtest {
namespace {

struct Script {
    std::deque<std::function<void()>> steps;
    bool ranOut = false;
};

Script& TheScript() {
    static Script script;
    return script;
}

}  // namespace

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
    TheScript() = Script{};
    owner_ = MakeTopLevel();
    Pump();
    Handle(owner_, WM_ENTERIDLE, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        RunNextStep();
        return 0;
    });
    ClearLog();
}

void MenuTest::Then(std::function<void()> step) { TheScript().steps.push_back(std::move(step)); }

bool MenuTest::ScriptDone() { return TheScript().steps.empty() && !TheScript().ranOut; }

void MenuTest::RunNextStep() {
    Script& script = TheScript();
    if (script.steps.empty()) {
        script.ranOut = true;
        EndMenu();
        return;
    }
    auto step = std::move(script.steps.front());
    script.steps.pop_front();
    step();
    // A step that left nothing to do (it pumped itself) still brings the
    // loop round to the next one.
    MSG waiting;
    if (!PeekMessage(&waiting, HWND(), 0, 0, PM_NOREMOVE)) PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
}

RECT MenuTest::ItemRect(HMENU menu, int item) {
    RECT rect{};
    EXPECT_TRUE(GetMenuItemRect(HWND(), menu, static_cast<UINT>(item), &rect)) << "item " << item << " is not shown";
    return rect;
}

BEGIN_MESSAGE_MAP(ScriptedFrame, CFrameWnd)
    ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

void ScriptedFrame::OnEnterIdle(UINT nWhy, CWnd*) {
    if (nWhy == MSGF_MENU) MenuTest::RunNextStep();
}

}  // namespace afxtest
