/*
 * Turns a frame's control bars into a list of plain records and puts such a list back onto the
 * bars. Bars are matched by control id in both directions, so an id has to mean the same bar when
 * the state is applied as when it was captured. A dock site's record carries the ids of the bars
 * docked in it, while each bar's own record carries its position, sizes and visibility. Applying
 * therefore reads the list several times, because a site's rows can be built only by looking up
 * the records of the bars they name.
 */
#include "platform/afx/detail/FrameDockState.h"

#include <algorithm>
#include <vector>

#include "platform/afx/CDockBar.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CDockState.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/gdi/SystemMetricsApi.h"

namespace plat::detail {
namespace {

// A floating frame keeps this much of itself on the screen, whatever a
// state from another screen or a damaged one says.
constexpr int kFloatingReach = 32;

// On a screen 1920 wide the largest x is 1888, so a saved x of 5000 becomes 1888 and -40 becomes
// 0. The inner max keeps the upper bound from falling below the lower one, which std::clamp
// requires.
CPoint OnScreen(CPoint point) {
    const int right = ::GetSystemMetrics(SM_CXSCREEN) - kFloatingReach;
    const int bottom = ::GetSystemMetrics(SM_CYSCREEN) - kFloatingReach;
    return CPoint(std::clamp<int>(point.x, 0, std::max(0, right)), std::clamp<int>(point.y, 0, std::max(0, bottom)));
}

CControlBarInfo InfoOf(CControlBar& bar) {
    CControlBarInfo info;
    info.m_nBarID = static_cast<UINT>(bar.GetDlgCtrlID());
    info.m_bVisible = bar.IsVisible();
    info.m_bFloating = bar.IsFloating();
    info.m_bHorz = bar.IsHorz();
    info.m_bDockBar = bar.IsDockBar();
    CRect place;
    // A floating bar is recorded by the screen position of the frame around it, a docked one by
    // its place in its parent's client area. ApplyDockState relies on this difference when it
    // reads m_pointPos.
    if (bar.IsFloating() && bar.GetParentFrame()) {
        bar.GetParentFrame()->GetWindowRect(&place);
    } else {
        bar.GetWindowRect(&place);
        if (CWnd* parent = bar.GetParent()) parent->ScreenToClient(&place);
    }
    info.m_pointPos = place.TopLeft();
    if (const CDockContext* context = bar.m_pDockContext.get()) {
        info.m_uMRUDockID = context->m_uMRUDockID;
        info.m_rectMRUDockPos = context->m_rectMRUDockPos;
        info.m_dwMRUFloatStyle = context->m_dwMRUFloatStyle;
        info.m_ptMRUFloatPos = context->m_ptMRUFloatPos;
    }
    if (bar.IsKindOf(RUNTIME_CLASS(CExtControlBar))) {
        const auto& sizing = static_cast<const CExtControlBar&>(bar);
        info.m_sizeDockedH = sizing.m_sizeDockedH;
        info.m_sizeDockedV = sizing.m_sizeDockedV;
        info.m_sizeFloat = sizing.m_sizeFloat;
    }
    if (bar.IsDockBar() && !static_cast<CDockBar&>(bar).m_bFloating) {
        // Rows are flattened with a 0 after each: rows {a, b} and {c} are stored as a, b, 0, c, 0.
        for (const auto& row : static_cast<CDockBar&>(bar).GetRows()) {
            for (CControlBar* docked : row) info.m_arrBarID.push_back(static_cast<UINT>(docked->GetDlgCtrlID()));
            info.m_arrBarID.push_back(0);
        }
    }
    return info;
}

void ApplySizes(CControlBar& bar, const CControlBarInfo& info) {
    if (CDockContext* context = bar.m_pDockContext.get()) {
        context->m_uMRUDockID = info.m_uMRUDockID;
        context->m_rectMRUDockPos = info.m_rectMRUDockPos;
        context->m_dwMRUFloatStyle = info.m_dwMRUFloatStyle;
        context->m_ptMRUFloatPos = OnScreen(info.m_ptMRUFloatPos);
    }
    // A record without a positive docked width leaves the bar's present sizes as they are.
    if (!bar.IsKindOf(RUNTIME_CLASS(CExtControlBar)) || info.m_sizeDockedH.cx <= 0) return;
    auto& sizing = static_cast<CExtControlBar&>(bar);
    sizing.m_sizeDockedH = info.m_sizeDockedH;
    sizing.m_sizeDockedV = info.m_sizeDockedV;
    sizing.m_sizeFloat = info.m_sizeFloat;
}

const CControlBarInfo* Find(const CDockState& state, UINT id) {
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        // Dock site records are passed over, so an id found in a row yields only a bar's record.
        if (info.m_nBarID == id && !info.m_bDockBar) return &info;
    }
    return nullptr;
}

}  // namespace

void CaptureDockState(const CFrameWnd& frame, CDockState& state) {
    state.Clear();
    for (CControlBar* bar : frame.m_listControlBars) {
        // The site of a floating frame is not the main frame's.
        if (!bar->m_hWnd || (bar->IsDockBar() && static_cast<CDockBar*>(bar)->m_bFloating)) continue;
        state.m_arrBarInfo.push_back(InfoOf(*bar));
    }
}

// First the floating bars and the sizes, then each site's rows, then who
// shows.
void ApplyDockState(CFrameWnd& frame, const CDockState& state) {
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        CControlBar* bar = info.m_bDockBar ? nullptr : frame.GetControlBar(info.m_nBarID);
        if (!bar) continue;
        ApplySizes(*bar, info);
        if (info.m_bFloating) frame.FloatControlBar(bar, OnScreen(info.m_pointPos), CBRS_ALIGN_TOP);
    }
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        CControlBar* site = info.m_bDockBar ? frame.GetControlBar(info.m_nBarID) : nullptr;
        if (!site || !site->IsDockBar()) continue;
        // One row is open from the start and each 0 opens another, so a, b, 0, c, 0 gives {a, b},
        // {c} and an empty last row.
        std::vector<std::vector<CDockBar::Placement>> rows(1);
        for (const UINT id : info.m_arrBarID) {
            if (id == 0) {
                rows.emplace_back();
                continue;
            }
            const CControlBarInfo* barInfo = Find(state, id);
            CControlBar* bar = frame.GetControlBar(id);
            // Bars recorded as floating were already placed by the first loop and must not be
            // docked here.
            if (!bar || !barInfo || barInfo->m_bFloating) continue;
            const bool horz = (site->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
            rows.back().push_back({bar, horz ? barInfo->m_pointPos.x : barInfo->m_pointPos.y});
        }
        static_cast<CDockBar*>(site)->SetRows(rows);
    }
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        CControlBar* bar = info.m_bDockBar ? nullptr : frame.GetControlBar(info.m_nBarID);
        if (bar) frame.ShowControlBar(bar, info.m_bVisible, TRUE);
    }
    // The layout is worked out after every row and visibility change is in place.
    frame.RecalcLayout();
}

}  // namespace plat::detail
