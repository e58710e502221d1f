// Dragging a figure's title to another pane of a technical-analysis
// region, or out of the region to delete the figure.

#include "chart/core/CKxView.h"
#include "chart/core/DragTrackApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "foundation/CPublicData.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

// Entries of the public cursor table.
constexpr int kTechJoinCursor = 7;
constexpr int kTechMoveCursor = 8;
constexpr int kTechInsertCursor = 9;
constexpr int kTechNoDropCursor = 10;
// The strips at a pane's top and the last pane's bottom that insert.
constexpr int kTechTitleStrip = 20;

void TechShowCursor(int entry) { ::SetCursor(GetPublicData()->GetCursor(entry)); }

}  // namespace

// Takes logical coordinates. A pane is named by the id of its first member, and -1 means no
// target. Each hit also sets the matching cursor; on -1 the cursor is left to the caller.
DWORD CCutTechAnalysis::HitTestGroupTitle(int x, int y, DWORD dragged, BOOL* newPane) {
    *newPane = FALSE;
    CDrawTechKLine* figure = GetFigure(dragged);
    if (figure == nullptr) return static_cast<DWORD>(-1);
    const CPoint point(x, y);
    const int count = static_cast<int>(m_arrGroups.size());
    for (int i = 0; i < count; ++i) {
        const CFigureGroup& pane = *m_arrGroups[static_cast<std::size_t>(i)];
        const CRect rect = pane.GetRect();
        // An empty pane has no first member to name it by, so it can't be a target.
        if (!rect.PtInRect(point) || pane.GetMemberIds().empty()) continue;
        const DWORD first = pane.GetMemberIds().front();
        const bool last = i + 1 == count;
        const bool topStrip = y < rect.top + kTechTitleStrip;
        if (i == 0 && topStrip) return TechShowCursor(kTechInsertCursor), kFirstPaneTarget;
        if (i == 0) return TechShowCursor(kTechMoveCursor), first;
        if (last && y >= rect.bottom - kTechTitleStrip) return TechShowCursor(kTechInsertCursor), kLastPaneTarget;
        // A figure that heads this pane gets its own id back, which DragFigureTitle treats as no
        // move.
        if (!last && first == dragged) return TechShowCursor(kTechJoinCursor), first;
        if (!topStrip) return TechShowCursor(kTechMoveCursor), first;
        TechShowCursor(kTechInsertCursor);
        *newPane = TRUE;
        // The new pane goes between this pane and the one above. A figure from this pane or below
        // names the upper neighbour, one from above names this pane; i is at least 1 here, so i -
        // 1 exists.
        const bool fromBelow = figure->GetRect().top >= rect.top;
        return fromBelow ? m_arrGroups[static_cast<std::size_t>(i - 1)]->GetMemberIds().front() : first;
    }
    return static_cast<DWORD>(-1);
}

// Returns 1 when a figure was deleted or moved, else 0. The moved flag is also set for a drag that
// ended without effect, so a caller can tell it from a plain click.
int CCutTechAnalysis::DragFigureTitle(DWORD id, int x, int y, bool* moved) {
    if (moved != nullptr) *moved = false;
    CKxView* view = m_pView;
    const HWND window = view != nullptr ? view->GetSafeHwnd() : HWND();
    if (!IsClickable() || window == HWND()) return 0;
    TechShowCursor(kTechJoinCursor);
    ::SetCapture(window);
    CRect client;
    ::GetClientRect(window, &client);
    // The mouse reports client pixels.
    CPoint press(x, y);
    // The press point arrives in logical units and is converted, so that it can be compared with
    // the tracked mouse position.
    view->LPtoDP(&press);
    CPoint last = press;
    DWORD target = static_cast<DWORD>(-1);
    BOOL newPane = FALSE;
    // The last position tested leaves its target and newPane behind for the drop below.
    TrackChartDrag(window, [&](POINT at) {
        last = at;
        CPoint point(at);
        view->DPtoLP(&point);
        target = HitTestGroupTitle(point.x, point.y, id, &newPane);
        if (target == static_cast<DWORD>(-1) || !client.PtInRect(last)) TechShowCursor(kTechNoDropCursor);
    });
    if (::GetCapture() == window) ::ReleaseCapture();
    if (last == press) return 0;
    if (moved != nullptr) *moved = true;
    // Checked ahead of the target, so a drop outside the client area deletes the figure whatever
    // the hit test last returned.
    if (!client.PtInRect(last)) {
        DeleteFigure(id, 0);
    } else if (target == static_cast<DWORD>(-1) || target == id) {
        return 0;
    } else {
        MoveFigureToGroup(id, target, newPane);
    }
    RepaintWhole(view);
    return 1;
}
