/*
 * Makes a frame's bars on demand: a bar already in the table is returned, and only a missing one
 * is created and recorded. Dialog bars are built here by id, while docking bars come from the
 * shell services. Both kinds are taken off the frame's own list of control bars, so the table is
 * where they are found.
 */
#include "shell/FrameDialogBarApi.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/win/WinStyles.h"
#include "shell/CDialogBarBaseEx.h"
#include "shell/CDlgToolBarMain.h"
#include "shell/CDlgToolBarPage.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/ShellServices.h"

namespace {

constexpr UINT kEmptyBarTemplate = 103;
// The dialog bars' windows share this id; the table key tells them apart.
constexpr UINT kFactoryBarId = static_cast<UINT>(-1);

// The style travels with the bar, because each class has its own constant and the base pointer no
// longer shows the class.
struct NewBar {
    CDlgToolBarBase* bar = nullptr;
    UINT style = 0;
};

NewBar MakeBarOfId(UINT barId) {
    switch (barId) {
    case CDlgToolBarBase::kRightBarId: return {new CDlgToolBarRight, CDlgToolBarRight::kStyle};
    case CDlgToolBarBase::kInfoBarId: return {new CDialogBarBaseEx, CDialogBarBaseEx::kStyle};
    case CDlgToolBarBase::kMainBarId: return {new CDlgToolBarMain, CDlgToolBarMain::kStyle};
    case CDlgToolBarBase::kStatusBarId:
    case CDlgToolBarBase::kSecondStatusBarId: return {new CDlgToolBarStatus, CDlgToolBarStatus::kStyle};
    case CDlgToolBarBase::kPageTabBarId: return {new CDlgToolBarPage, CDlgToolBarPage::kStyle};
    default: return {};
    }
}

}  // namespace

CDlgToolBarBase* CreateFrameDialogBar(FrameBarTable& table, CFrameWnd* frame, UINT barId, CWnd* view) {
    if (CDlgToolBarBase* bar = table.Find(barId)) return bar;
    const NewBar made = MakeBarOfId(barId);
    // Without a frame the bar never gets a window and is deleted here. For an unknown id the
    // pointer is null, and deleting it does nothing.
    if (!made.bar || !frame) {
        delete made.bar;
        return nullptr;
    }
    // A bar whose window could not be made has deleted itself.
    if (!made.bar->Create(frame, MAKEINTRESOURCE(kEmptyBarTemplate), WS_CHILD | WS_VISIBLE | made.style,
                          kFactoryBarId)) {
        return nullptr;
    }
    frame->RemoveControlBar(made.bar);
    table.Add(barId, made.bar);
    // The tab strip and the view link wait until the bar has its window and its place in the
    // table.
    if (auto* page = dynamic_cast<CDlgToolBarPage*>(made.bar)) page->CreateTabStrip();
    if (auto* right = dynamic_cast<CDlgToolBarRight*>(made.bar); right && view) right->LinkView(view);
    return made.bar;
}

CControlBar* CreateFrameDockingBar(FrameBarTable& table, CFrameWnd* frame, UINT barId) {
    if (CControlBar* bar = table.FindDockingBar(barId)) return bar;
    if (!frame) return nullptr;
    CControlBar* bar = GetShellServices().makeDockingBar(frame, barId);
    if (!bar) return nullptr;
    table.AddDockingBar(barId, bar);
    frame->RemoveControlBar(bar);
    return bar;
}

// Returns a reference, so callers can set the pointer as well as read it; it starts as null.
CWnd*& ProgramStatusWindow() {
    static CWnd* window = nullptr;
    return window;
}

BOOL CreateFrameStatusBar(CFrameWnd* frame, CWnd** slot) {
    auto* host = dynamic_cast<FrameBarHost*>(frame);
    // FALSE means that the frame keeps no bar table.
    if (!host) return FALSE;
    auto* bar = dynamic_cast<CDlgToolBarStatus*>(
        CreateFrameDialogBar(host->GetBarTable(), frame, CDlgToolBarBase::kStatusBarId));
    if (bar && slot) *slot = bar->CreateStatusBarWindow(slot);
    return TRUE;
}
