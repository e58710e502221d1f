// The panes of a technical-analysis region: making figures, putting them
// into panes and dividing the region's height among the panes.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "foundation/CPublicData.h"

// The region owns what is made here: figures in m_arrFigures, panes in m_arrGroups, splitters in
// m_arrObjects. m_arrChildren and the returned pointer merely refer to them. The figure starts
// with the main figure's rectangle and gets its real place at the next Layout. Null is returned
// only for a null block.
CDrawTechKLine* CCutTechAnalysis::CreateFigure(LPCTSTR name, KLineDataBlock* block, DWORD id, BOOL withSplitter,
                                               BOOL newPane, BOOL addToView, CExpression* formula) {
    if (block == nullptr) return nullptr;
    CDrawTechKLine* main = m_pMainFigure;
    const CRect rect = main != nullptr ? main->GetRect() : CRect();
    const CChartPainter* mainPainter = main != nullptr ? main->GetChartPainter() : nullptr;
    // A new figure follows the main one's scale: value labels if the main figure has them or there
    // is no main figure yet, none if it is on the percent axis.
    const DWORD ownScale =
        mainPainter == nullptr || mainPainter->HasFlags(CChartPainter::kValueLabels) ? CChartPainter::kValueLabels : DWORD{0};
    const int level = m_nZoomLevel >= 0 ? m_nZoomLevel : kFirstZoomLevel;
    auto owned = std::make_unique<CDrawTechKLine>(rect, CRect(), name, level, main, formula);
    CDrawTechKLine* figure = owned.get();
    if (CChartPainter* painter = figure->GetChartPainter()) {
        painter->AddFlags(ownScale | CChartPainter::kTopMargin | CChartPainter::kTopLabel);
        painter->RemoveFlags(CChartPainter::kRightMargin);
        // The painter is handed the lists themselves rather than a snapshot of their contents.
        painter->SetFigureLists(&m_arrFigures, &m_arrGroups);
    }
    // An id of 0 leaves the figure with the id it already has.
    if (id != 0) figure->SetFixedId(id, kDragBoth);
    figure->SetDataKind(static_cast<BYTE>(block->kind));
    figure->SetDataBlock(block, this);
    figure->SetView(m_pView);
    figure->SetParent(this);
    // The match is case-sensitive and may lie anywhere in the name, so "MAVOL" counts as volume
    // too and is shown without decimals.
    if (CString(name).Find("VOL") >= 0) {
        figure->SetPeriod(m_nVolumeUnit, 0, FALSE);
    } else {
        figure->SetPeriod(m_nPriceUnit, m_nPriceDecimals, FALSE);
    }
    // Moving the owner into the list doesn't move the figure itself, so the plain pointer stays
    // valid below.
    m_arrFigures.push_back(std::move(owned));
    m_arrChildren.push_back(figure);
    if (newPane) {
        auto group = std::make_unique<CFigureGroup>(figure->GetRect(), m_pView, this);
        group->AddMember(figure->GetId(), FALSE);
        m_arrChildren.push_back(group.get());
        m_arrGroups.push_back(std::move(group));
    }
    // Independent of newPane: n panes need only n - 1 splitters, so a first pane, or one that is
    // about to be merged, is made without.
    if (withSplitter) {
        auto splitter = std::make_unique<CDrawHorzSplitter>(CRect(), m_pView, this);
        m_arrChildren.push_back(splitter.get());
        m_arrObjects.push_back(std::move(splitter));
    }
    if (addToView && m_pView != nullptr) m_pView->AddObject(figure);
    // Provisional, as PlaceGroup sets the bottom figure again from the order of the panes.
    m_pBottomFigure = figure;
    return figure;
}

// A null figure stands for the main figure, looked up by its fixed id. The index is written only
// when a pane is found, so a caller has to test the result before reading it.
CFigureGroup* CCutTechAnalysis::FindGroupOf(const CKxBase* figure, int* index) const {
    const DWORD id = figure != nullptr ? figure->GetId() : kMainFigureId;
    for (std::size_t i = 0; i < m_arrGroups.size(); ++i) {
        if (!m_arrGroups[i]->Contains(id)) continue;
        if (index != nullptr) *index = static_cast<int>(i);
        return m_arrGroups[i].get();
    }
    return nullptr;
}

void CCutTechAnalysis::JoinGroup(CDrawTechKLine* figure, CFigureGroup* group) {
    if (figure == nullptr || group == nullptr) return;
    figure->SetSharedArea(TRUE);
    group->AddMember(figure->GetId(), FALSE);
}

// Empties the region of figures, panes and splitters. Children that none of the three owning lists
// holds stay in m_arrChildren.
void CCutTechAnalysis::DeleteAllFigures() {
    for (const auto& figure : m_arrFigures) {
        if (m_pView != nullptr) m_pView->RemoveObject(figure.get());
    }
    // Has to run before the lists are cleared: the plain pointers are recognised by comparing them
    // with the owners, and afterwards they would be left dangling.
    std::erase_if(m_arrChildren, [&](const CKxBase* child) {
        const auto owns = [child](const auto& list) {
            return std::ranges::any_of(list, [child](const auto& owned) { return owned.get() == child; });
        };
        return owns(m_arrFigures) || owns(m_arrGroups) || owns(m_arrObjects);
    });
    m_arrGroups.clear();
    m_arrObjects.clear();
    m_arrFigures.clear();
    // These pointers own nothing and would otherwise point at destroyed figures. Clearing
    // m_pZoomed as well matters because Layout tries it before anything else.
    m_pMainFigure = m_pBottomFigure = m_pSelectedFigure = m_pCurrentFigure = m_pSeriesTarget = nullptr;
    m_pZoomed = nullptr;
}

// Null when the pane's first member is not a CDrawTechKLine; PlaceGroup then leaves the main and
// bottom figures as they were.
CDrawTechKLine* CCutTechAnalysis::FirstFigureOf(const CFigureGroup& group) const {
    return dynamic_cast<CDrawTechKLine*>(group.GetFirstMember());
}

int CCutTechAnalysis::Layout(const RECT& rect, CKxView* view, int keepProportions) {
    const CRect area(rect);
    // A zoomed figure takes the whole area, and the panes, splitters and data box are left
    // untouched.
    if (m_pZoomed != nullptr) {
        LayoutSingle(area, m_pZoomed);
        return 1;
    }
    const int count = static_cast<int>(m_arrGroups.size());
    // The old extent, from the first pane to the last, is measured before any pane moves, since
    // the proportional layouts divide by its height.
    CRect oldTotal;
    if (count > 0) {
        const CRect first = m_arrGroups.front()->GetRect();
        const CRect last = m_arrGroups.back()->GetRect();
        oldTotal.UnionRect(&first, &last);
    }
    // All splitters are hidden first and PlaceSplitter shows those still needed, so bars left over
    // from a larger number of panes don't remain visible.
    for (const auto& splitter : m_arrObjects) splitter->Show(FALSE, view);
    if (count == 1) {
        m_arrGroups[0]->SetPainterFlags(CChartPainter::kBottomMargin);
        PlaceGroup(0, area);
    } else if (count == 2) {
        LayoutTwo(area, oldTotal, keepProportions, view);
    } else if (count >= 3) {
        LayoutMany(area, oldTotal, keepProportions, view);
    }
    if (CKxDrawObj* box = GetDataBox()) {
        const int top = area.top + (m_pMainFigure != nullptr ? m_pMainFigure->GetChartPainter()->GetMargins().top : 0);
        const bool rightBox = (GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) != 0;
        PlaceDataBox(box->IsVisible(), CRect(rightBox ? area.left : 0, top, area.right, area.bottom));
    }
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
    return 1;
}

// A K-line figure shown alone is both the main and the bottom figure, so it also needs the bottom
// margin. Other kinds of object are just moved.
void CCutTechAnalysis::LayoutSingle(const CRect& rect, CKxBase* figure) {
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    if (kline != nullptr) {
        m_pMainFigure = m_pBottomFigure = kline;
        kline->GetChartPainter()->AddFlags(CChartPainter::kBottomMargin);
    }
    figure->MoveTo(rect);
}

void CCutTechAnalysis::PlaceGroup(int index, const CRect& rect) {
    CFigureGroup& group = *m_arrGroups[static_cast<std::size_t>(index)];
    group.MoveTo(rect);
    CDrawTechKLine* first = FirstFigureOf(group);
    if (first == nullptr) return;
    // With a single pane both tests hold, and the same figure becomes main and bottom.
    if (index == 0) m_pMainFigure = first;
    if (index + 1 == static_cast<int>(m_arrGroups.size())) m_pBottomFigure = first;
}

// Puts a bar between pane index and pane index + 1, so it must not be called for the last pane. If
// there are fewer bars than gaps, it returns and the panes stay without one.
void CCutTechAnalysis::PlaceSplitter(int index, const CRect& rect, int y, CKxView* view) {
    if (index >= static_cast<int>(m_arrObjects.size())) return;
    CKxBase& splitter = *m_arrObjects[static_cast<std::size_t>(index)];
    // Without this, each new layout would add the same ids once more.
    splitter.ClearItems();
    for (int side = 0; side < 2; ++side) {
        const CFigureGroup& group = *m_arrGroups[static_cast<std::size_t>(index + side)];
        const auto add = [&](DWORD id) {
            void* item = CDrawSplitterBar::IdItem(id);
            side == 0 ? splitter.AddAboveItem(item) : splitter.AddBelowItem(item);
        };
        // Each side receives the ids of the pane's figures and then the id of the pane itself.
        for (DWORD id : group.GetMemberIds()) add(id);
        add(group.GetId());
    }
    splitter.SetRect(CRect(rect.left, y, rect.right, y + kSplitterHeight), nullptr);
    splitter.Show(TRUE, view);
}

void CCutTechAnalysis::LayoutTwo(const CRect& rect, const CRect& oldTotal, int keepProportions, CKxView* view) {
    const int height = rect.Height();
    // Five eighths go to the upper pane, with the division done first: a height of 403 gives 50 *
    // 5 = 250, and the lower pane takes the remaining 153.
    int boundary = rect.top + (height / 8) * 5;
    if (keepProportions && oldTotal.Height() >= 1) {
        // Read before PlaceGroup changes the pane's height. A pane of 250 in an old total of 400
        // has a share of 0.625, which makes 500 of a new height of 800.
        const double share = static_cast<double>(m_arrGroups[0]->GetRect().Height()) / oldTotal.Height();
        boundary = rect.top + static_cast<int>(share * height);
    }
    m_arrGroups[0]->ClearPainterFlags(CChartPainter::kBottomMargin);
    PlaceGroup(0, CRect(rect.left, rect.top, rect.right, boundary));
    // A second pane without its splitter bar still takes the rest.
    m_arrGroups[1]->SetPainterFlags(CChartPainter::kBottomMargin);
    PlaceGroup(1, CRect(rect.left, boundary, rect.right, rect.bottom));
    PlaceSplitter(0, rect, boundary, view);
}

void CCutTechAnalysis::LayoutMany(const CRect& rect, const CRect& oldTotal, int keepProportions, CKxView* view) {
    const int count = static_cast<int>(m_arrGroups.size());
    const int height = rect.Height();
    // Three panes of 900 pixels give a unit of 100: the first ends at 600, the second runs from
    // 601 to 726 (a unit and a quarter), the third from 727 to 900. Four panes of 800 also give
    // 100: 0 to 500, 501 to 601, 602 to 702, and 703 to 800.
    const int unit = count == 3 ? height / 9 : height / (count + 4);
    const bool proportional = keepProportions && oldTotal.Height() >= 1;
    // Uses the pane's rectangle from the previous layout, so it may be called only before that
    // pane is placed in the loop below.
    const auto share = [&](int index) {
        return static_cast<int>(static_cast<double>(m_arrGroups[static_cast<std::size_t>(index)]->GetRect().Height()) /
                                oldTotal.Height() * height);
    };
    int bottom = rect.top;
    for (int i = 0; i < count; ++i) {
        CFigureGroup& group = *m_arrGroups[static_cast<std::size_t>(i)];
        const bool last = i + 1 == count;
        const int top = i == 0 ? rect.top : bottom + 1;
        if (last) {
            // The last pane ends exactly at the area's edge and so absorbs the rounding and the
            // one-pixel steps between panes.
            bottom = rect.bottom;
        } else if (proportional) {
            bottom = top + share(i);
        } else if (i == 0) {
            bottom = top + (count == 3 ? 6 : 5) * unit;
        } else {
            bottom = top + unit + (count == 3 ? unit / 4 : 0);
        }
        // Only the lowest pane has the bottom margin; it is taken from the others because a pane
        // may have been last in an earlier layout.
        last ? group.SetPainterFlags(CChartPainter::kBottomMargin) : group.ClearPainterFlags(CChartPainter::kBottomMargin);
        PlaceGroup(i, CRect(rect.left, top, rect.right, bottom));
        if (!last) PlaceSplitter(i, rect, bottom, view);
    }
}
