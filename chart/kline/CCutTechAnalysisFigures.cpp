// Moving and deleting the figures of a technical-analysis region's panes.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CDrawSplitterBar.h"
#include "formula/CExpression.h"
#include "platform/afx/MessageBoxApi.h"

namespace {

constexpr char kTechDeleteQuestion[] = "您真的确定删除？";
constexpr char kTechDeleteCaption[] = "提示：";

// Removes the owned object from the list and hands it back.
template <class Object>
std::unique_ptr<Object> TechTakeOwned(std::vector<std::unique_ptr<Object>>& list, const CKxBase* object) {
    // The match is by address. A caller that ignores the returned pointer destroys the object at
    // the end of that statement, which is how RemoveGroup and DeleteFigure free what they remove.
    // An object that is not in the list gives nullptr and the list stays as it was.
    const auto found = std::ranges::find_if(list, [object](const auto& owned) { return owned.get() == object; });
    if (found == list.end()) return nullptr;
    std::unique_ptr<Object> taken = std::move(*found);
    list.erase(found);
    return taken;
}

}  // namespace

int CCutTechAnalysis::SetRect(const RECT& rect, CKxView* view) {
    // The old rectangle is copied before the base call, so the comparison below does not depend on
    // what that call does to m_rect. An unchanged rectangle costs no new layout.
    const CRect before = m_rect;
    const int result = CCutBase::SetRect(rect, view);
    if (before != CRect(rect)) Layout(rect, view, TRUE);
    return result;
}

void CCutTechAnalysis::RemoveChild(const CKxBase* child) { std::erase(m_arrChildren, child); }

// The raw pointer has to leave m_arrChildren before the owning list frees the group, or the child
// list would hold a dangling pointer. The caller must not use the group afterwards.
void CCutTechAnalysis::RemoveGroup(CFigureGroup* group) {
    RemoveChild(group);
    TechTakeOwned(m_arrGroups, group);
}

// The first member of a pane is marked FALSE and those after it TRUE: ids {5, 9, 12} give FALSE,
// TRUE, TRUE. The marks depend on member order, so DeleteFigure and MoveFigureToGroup run this
// again after they change a pane.
void CCutTechAnalysis::MarkSharedAreas() {
    for (const auto& group : m_arrGroups) {
        const std::vector<DWORD>& ids = group->GetMemberIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (CDrawTechKLine* figure = GetFigure(ids[i])) figure->SetSharedArea(i > 0 ? TRUE : FALSE);
        }
    }
}

// Returns 2 after a deletion and 0 when nothing was deleted: unknown id, protected main figure, or
// a question not answered with Yes. Raw pointers to the figure are taken out of the view, its
// pane, the children and the members below before the owning list destroys it.
int CCutTechAnalysis::DeleteFigure(DWORD id, int flags) {
    m_pCurrentFigure = nullptr;
    // kSelectedSeriesFigure is not the id of a particular figure but asks for the one whose series
    // is selected at the moment.
    CDrawTechKLine* figure = id == kSelectedSeriesFigure ? FindSelectedSeriesFigure() : GetFigure(id);
    if (id == static_cast<DWORD>(-1) || figure == nullptr) return 0;
    // The main figure needs kDeleteMainFigure from the caller, as RemoveOverlayFigures passes it.
    // With flags 0 the call leaves it in place.
    if (figure == m_pMainFigure && (flags & kDeleteMainFigure) == 0) return 0;
    // When the main block belongs to the figure that is going, m_pMainBlock moves to the main
    // figure's block first. The loop further down may erase the old one.
    if (m_pMainBlock != nullptr && FigureOfBlock(*m_pMainBlock) == figure && m_pMainFigure != nullptr) {
        m_pMainBlock = m_pMainFigure->GetDataBlock();
    }
    if ((flags & kDeleteAsk) != 0) {
        const HWND window = m_pView != nullptr ? m_pView->GetSafeHwnd() : HWND();
        if (::MessageBox(window, kTechDeleteQuestion, kTechDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return 0;
        }
    }
    if (m_pView != nullptr) m_pView->RemoveObject(figure);
    if (CFigureGroup* group = FindGroupOf(figure)) {
        group->RemoveMember(figure->GetId(), FALSE);
        // A pane that has lost its last member goes too, so no empty strip is left for the layout.
        if (group->GetMemberIds().empty()) RemoveGroup(group);
    }
    RemoveChild(figure);
    // The loop starts at 1, so the first block survives every deletion; paging and period changes
    // take it as the main block again. The index stays put after an erase because the next block
    // has moved into that place.
    for (std::size_t i = 1; i < m_arrBlocks.size();) {
        if (FigureOfBlock(*m_arrBlocks[i]) == figure) {
            FreeBars(*m_arrBlocks[i]);
            m_arrBlocks.erase(m_arrBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (m_pMainFigure == figure) m_pMainFigure = nullptr;
    if (m_pBottomFigure == figure) m_pBottomFigure = nullptr;
    if (m_pSeriesTarget == figure) m_pSeriesTarget = nullptr;
    if (m_pZoomed == figure) m_pZoomed = nullptr;
    // The returned owner is dropped here, which destroys the figure. Nothing after this line may
    // touch it.
    TechTakeOwned(m_arrFigures, figure);
    m_pSelectedFigure = nullptr;
    if (!m_arrObjects.empty()) {
        RemoveChild(m_arrObjects.front().get());
        m_arrObjects.erase(m_arrObjects.begin());
    }
    // The marks and the scale are settled before the layout, which then works on the final set of
    // panes.
    MarkSharedAreas();
    RestoreFirstPaneScale();
    Layout(m_rect, m_pView, FALSE);
    return 2;
}

// Takes the first match in list order. Entries that are not a CDrawTechKLine are passed over by
// the cast, and without a selected series the answer is nullptr, which DeleteFigure turns into 0.
CDrawTechKLine* CCutTechAnalysis::FindSelectedSeriesFigure() const {
    for (const auto& owned : m_arrFigures) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(owned.get());
        if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->IsSelected()) return figure;
    }
    return nullptr;
}

void CCutTechAnalysis::RestoreFirstPaneScale() {
    // A promoted overlay keeps the percent scale it was overlaid in.
    if (m_pZoomed != nullptr || m_pPendingOverlay != nullptr || m_arrGroups.empty()) return;
    const std::vector<DWORD>& ids = m_arrGroups.front()->GetMemberIds();
    // One member without value labels is enough to change the flag for the whole first pane. Ids
    // that no longer lead to a figure are ignored.
    const bool percent = std::ranges::any_of(ids, [this](DWORD id) {
        CDrawTechKLine* figure = GetFigure(id);
        return figure != nullptr && !figure->GetChartPainter()->HasFlags(CChartPainter::kValueLabels);
    });
    if (percent) m_arrGroups.front()->ChangeMemberPainterFlags(1, CChartPainter::kValueLabels);
}

void CCutTechAnalysis::RemoveOverlayFigures() {
    const WORD mainKind = m_pMainBlock != nullptr ? m_pMainBlock->kind : 0;
    // The ids are collected first because DeleteFigure erases from m_arrFigures, which would break
    // a loop still running over it. The same pattern is used wherever several figures are deleted.
    std::vector<DWORD> overlays;
    for (const auto& figure : m_arrFigures) {
        if (!figure->IsDataKind(mainKind)) overlays.push_back(figure->GetId());
    }
    for (DWORD id : overlays) DeleteFigure(id, kDeleteMainFigure);
}

// Joins the source to the target's pane, or gives it a place of its own when newPane is set.
// Returns 0 for equal ids, an id of -1, an unknown source or a region without panes, and 1
// otherwise, even if both figures already shared a pane and nothing moved.
int CCutTechAnalysis::MoveFigureToGroup(DWORD source, DWORD target, BOOL newPane) {
    if (source == target || source == static_cast<DWORD>(-1) || target == static_cast<DWORD>(-1)) return 0;
    CDrawTechKLine* moved = GetFigure(source);
    if (m_arrGroups.empty() || moved == nullptr) return 0;
    // The two pane constants count as such only if no figure has that id. They are replaced by the
    // first member of the pane, and the move then opens a new pane rather than joining that one.
    if (GetFigure(target) == nullptr && (target == kFirstPaneTarget || target == kLastPaneTarget)) {
        const CFigureGroup& pane = target == kFirstPaneTarget ? *m_arrGroups.front() : *m_arrGroups.back();
        if (!pane.GetMemberIds().empty()) target = pane.GetMemberIds().front();
        newPane = TRUE;
    }
    // A drop on a splitter means a place between two panes, so the target becomes a neighbouring
    // figure.
    if (const auto* splitter = dynamic_cast<const CDrawSplitterBar*>(FindChild(target))) {
        target = SplitterNeighbour(*splitter, source, target);
        newPane = TRUE;
    }
    int sourceIndex = -1;
    int targetIndex = -1;
    CFigureGroup* from = FindGroupOf(moved, &sourceIndex);
    CFigureGroup* to = FindChild(target) != nullptr ? FindGroupOf(FindChild(target), &targetIndex) : nullptr;
    if (from != nullptr && to != nullptr) {
        if (newPane) {
            SplitIntoNewPane(moved, *from, *to, targetIndex);
        } else if (from != to) {
            // Removing the emptied source pane shifts the list, but "to" stays valid because the
            // list holds owning pointers and the group itself does not move.
            from->RemoveMember(source, FALSE);
            if (from->GetMemberIds().empty()) RemoveGroup(from);
            to->AddMember(source, FALSE);
        }
    }
    MarkSharedAreas();
    for (const auto& group : m_arrGroups) group->MoveTo(group->GetRect());
    Layout(m_rect, m_pView, FALSE);
    return 1;
}

// The neighbour above is tried before the one below. An id of -1 and the dragged figure itself are
// skipped; if neither side serves, the fallback returns and the caller's target is unchanged.
DWORD CCutTechAnalysis::SplitterNeighbour(const CDrawSplitterBar& splitter, DWORD dragged, DWORD fallback) const {
    for (const BOOL above : {TRUE, FALSE}) {
        const int id = splitter.GetNeighbourId(above);
        if (id != -1 && static_cast<DWORD>(id) != dragged) return static_cast<DWORD>(id);
    }
    return fallback;
}

void CCutTechAnalysis::SplitIntoNewPane(CDrawTechKLine* moved, CFigureGroup& from, CFigureGroup& to,
                                        int targetIndex) {
    const CExpression* formula = moved->GetSeries() != nullptr ? moved->GetSeries()->GetExpression() : nullptr;
    const bool onMainChart =
        formula != nullptr && formula->TestFlags(CTechAnalysisObj::kFormulaOnMainChart) != 0;
    // A pane is split only for a figure that leaves others behind, is not the main one and has no
    // formula tied to the main chart. Otherwise the two panes exchange their contents below.
    if (from.GetMemberIds().size() > 1 && moved->GetId() != kMainFigureId && !onMainChart) {
        from.RemoveMember(moved->GetId(), FALSE);
        const CRect whole = to.GetRect();
        // The new pane takes the upper half of the target. For a target from 100 to 300 the middle
        // is 200: the new pane spans 100 to 200 and the target keeps 200 to 300.
        const int middle = whole.top + whole.Height() / 2;
        auto pane = std::make_unique<CFigureGroup>(CRect(whole.left, whole.top, whole.right, middle), m_pView, this);
        pane->AddMember(moved->GetId(), FALSE);
        to.MoveTo(CRect(whole.left, middle, whole.right, whole.bottom));
        m_arrChildren.push_back(pane.get());
        // Inserting at the target's index puts the new pane just before it, so list order matches
        // the order on screen.
        m_arrGroups.insert(m_arrGroups.begin() + targetIndex, std::move(pane));
        return;
    }
    CFigureGroup swapped;
    swapped.CopyFrom(&from);
    from.CopyFrom(&to);
    to.CopyFrom(&swapped);
}

BOOL CCutTechAnalysis::AnyFigureFlag(DWORD bits, DWORD pane) const { return AnyFigureWith(bits, pane, false); }

BOOL CCutTechAnalysis::AnyVisibleFigureFlag(DWORD bits, DWORD pane) const { return AnyFigureWith(bits, pane, true); }

// A pane constant limits the search to that pane's members. Another value, or a pane without
// members, widens it to the figures of the whole region.
BOOL CCutTechAnalysis::AnyFigureWith(DWORD bits, DWORD pane, bool visibleOnly) const {
    const CFigureGroup* group = nullptr;
    if (!m_arrGroups.empty() && pane == kFirstPaneTarget) group = m_arrGroups.front().get();
    if (!m_arrGroups.empty() && pane == kLastPaneTarget) group = m_arrGroups.back().get();
    std::vector<DWORD> ids;
    if (group != nullptr && !group->GetMemberIds().empty()) {
        ids = group->GetMemberIds();
    } else {
        for (const auto& figure : m_arrFigures) ids.push_back(figure->GetId());
    }
    return std::ranges::any_of(ids, [&](DWORD id) {
        CDrawTechKLine* figure = GetFigure(id);
        if (figure == nullptr || (visibleOnly && !figure->IsVisible())) return false;
        const CTechAnalysisObj* series = figure->GetSeries();
        // One common bit is enough: bits 0x6 match signal flags 0x2.
        return series != nullptr && (series->GetSignalFlags() & bits) != 0;
    }) ? TRUE : FALSE;
}
