/*
 * Keeps a frame's bars by id and tells each dialog bar which table holds it. That link is set by
 * Add and cleared by Remove and the destructor, so both sides have to change together.
 */
#include "shell/FrameBarTable.h"

#include "platform/afx/CControlBar.h"
#include "platform/win/WindowApi.h"
#include "shell/CDlgToolBarBase.h"

FrameBarTable::~FrameBarTable() {
    for (auto& [id, bar] : bars_) bar->SetBarTable(nullptr);
}

CDlgToolBarBase* FrameBarTable::Find(UINT id) const {
    const auto found = bars_.find(id);
    return found == bars_.end() ? nullptr : found->second;
}

void FrameBarTable::Add(UINT id, CDlgToolBarBase* bar) {
    // Removing first clears the link of the bar being replaced; a null bar therefore just empties
    // the id.
    Remove(id);
    if (!bar) return;
    bars_[id] = bar;
    bar->SetBarTable(this);
}

void FrameBarTable::Remove(UINT id) {
    const auto found = bars_.find(id);
    if (found == bars_.end()) return;
    found->second->SetBarTable(nullptr);
    bars_.erase(found);
}

void FrameBarTable::Forget(const CDlgToolBarBase* bar) {
    // The bar's link is left alone, since its window is going.
    std::erase_if(bars_, [bar](const auto& entry) { return entry.second == bar; });
}

std::vector<UINT> FrameBarTable::Ids() const {
    std::vector<UINT> ids;
    for (const auto& [id, bar] : bars_) ids.push_back(id);
    return ids;
}

CControlBar* FrameBarTable::FindDockingBar(UINT id) {
    const auto found = dockingBars_.find(id);
    if (found == dockingBars_.end()) return nullptr;
    if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(found->second))) return bar;
    dockingBars_.erase(found);
    return nullptr;
}

void FrameBarTable::AddDockingBar(UINT id, CControlBar* bar) {
    // A bar without a window is not recorded.
    if (bar && bar->m_hWnd) dockingBars_[id] = bar->m_hWnd;
}
