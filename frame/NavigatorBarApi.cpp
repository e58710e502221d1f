/*
 * Keeps track of the navigator bar by its window handle and makes, fills, shows and destroys it
 * through that. ShowNavigatorBar finds or makes the bar, fills its pages if the formula page is
 * missing, lays it out and lets the main frame show or hide it. DestroyNavigatorBar looks the bar
 * up without making one, so it does nothing when there is none.
 */
#include "frame/NavigatorBarApi.h"

#include "formula/CompManRequest.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CCompManLib.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CMainFrame.h"
#include "widgets/CTlkCoolOutBarCtrl.h"

namespace {

// Not cleared when the bar goes: a dead handle fails the IsWindow test and the next creation
// overwrites it.
HWND& NavigatorWindow() {
    static HWND window;
    return window;
}

// The formula manager library's formula tree in the bar's outlook bar;
// null when the library cannot make one.
CWnd* MakeFormulaTree(CDlgToolBarNavigator& bar) {
    CompManRequest request(kCompManFormulaTree);
    request.second = bar.GetOutBar();
    const LRESULT tree = GetCompManLib()->OpenExpress(0, &request);
    return tree ? CWnd::FromHandle(HWND(static_cast<DWORD>(tree))) : nullptr;
}

void FillPages(CDlgToolBarNavigator& bar) {
    bar.FillFunctionTree(bar.GetFunctionTree());
    bar.AddPage(bar.GetFunctionTree(), CDlgToolBarNavigator::kFunctionPage);
    bar.AddPage(MakeFormulaTree(bar), CDlgToolBarNavigator::kFormulaPage);
    bar.AddPage(bar.GetBlockTree(), CDlgToolBarNavigator::kBlockPage);
    bar.FillBlockTree();
    // Last, when the pages have been added, so the bar starts on its first folder.
    if (CTlkCoolOutBarCtrl* outBar = bar.GetOutBar()) outBar->SetSelFolder(0);
}

}  // namespace

CDlgToolBarNavigator* GetNavigatorBar(bool create) {
    HWND& window = NavigatorWindow();
    // FromHandlePermanent finds just the object attached to the handle and makes no temporary
    // CWnd, which the static_cast would turn into a wrong bar pointer.
    if (::IsWindow(window)) return static_cast<CDlgToolBarNavigator*>(CWnd::FromHandlePermanent(window));
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!create || !main) return nullptr;
    auto* bar = new CDlgToolBarNavigator;
    if (!bar->Create(main, MAKEINTRESOURCE(CDlgToolBarNavigator::kTemplateId),
                     WS_CHILD | CDlgToolBarNavigator::kBarStyle, CDlgToolBarNavigator::kBarId)) {
        // A bar whose window was never made is not deleted by its window.
        if (!bar->m_hWnd) delete bar;
        return nullptr;
    }
    window = bar->m_hWnd;
    return bar;
}

void ShowNavigatorBar(int mode) {
    CDlgToolBarNavigator* bar = GetNavigatorBar(true);
    if (!bar) return;
    if (!bar->FindPage(CDlgToolBarNavigator::kFormulaPage)) FillPages(*bar);
    bar->LayoutContent();
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) main->ShowControlBar(bar, mode == SW_SHOW, FALSE);
}

void DestroyNavigatorBar() {
    if (CDlgToolBarNavigator* bar = GetNavigatorBar(false)) bar->DestroyWindow();
}
