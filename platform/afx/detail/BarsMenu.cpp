/*
 * Collects the frame's titled bars once, offers them as checkable menu items and toggles the one
 * chosen. A command is kFirstCommand plus the bar's index in bars_, so the object that filled the
 * menu must also interpret the choice, and the bars must outlive it.
 */
#include "platform/afx/detail/BarsMenu.h"

#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"

namespace plat::detail {

namespace {
constexpr char kBarsMenuTitle[] = "显示/隐藏";
}  // namespace

BarsMenu::BarsMenu(CFrameWnd& frame) : frame_(frame) {
    for (CControlBar* bar : frame.m_listControlBars) {
        if (!bar->m_hWnd || bar->IsDockBar() || bar->GetWindowTextLength() == 0) continue;
        bars_.push_back(bar);
    }
}

void BarsMenu::AppendTo(HMENU menu) const {
    const HMENU submenu = CreatePopupMenu();
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        CString title;
        bars_[i]->GetWindowText(title);
        const UINT flags = MF_STRING | (bars_[i]->IsVisible() ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(submenu, flags, kFirstCommand + i, title);
    }
    AppendMenu(menu, MF_POPUP | (bars_.empty() ? MF_GRAYED : 0), submenu.value, kBarsMenuTitle);
}

bool BarsMenu::Choose(UINT command) const {
    // With three bars 0xFD00 to 0xFD02 are taken; 0, from a menu closed without a choice, is
    // refused.
    if (command < kFirstCommand || command >= kFirstCommand + bars_.size()) return false;
    CControlBar* bar = bars_[command - kFirstCommand];
    frame_.ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return true;
}

}  // namespace plat::detail
