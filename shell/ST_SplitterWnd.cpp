/*
 * Lays panes out along one axis, columns or rows as m_bColumns says, and can hide one pane at a
 * time. In style 5, LayoutIfNeeded turns the ratio or the minimums into ideal sizes and hands them
 * to CSplitterWnd::RecalcLayout; other styles go to the base class. A drag ends in StopTracking,
 * which sets sizes through TrackLine and lays out again. HidePane stores sizes and minimums first,
 * and ShowPane puts them back before its layout.
 */
#include "shell/ST_SplitterWnd.h"

#include <algorithm>

#include "messages/RegisteredMessages.h"
#include "platform/afx/CView.h"
#include "platform/win/InputApi.h"
#include "shell/SplitViewPane.h"

IMPLEMENT_DYNCREATE(ST_SplitterWnd, CKxSplitterWnd)

BEGIN_MESSAGE_MAP(ST_SplitterWnd, CKxSplitterWnd)
    ON_REGISTERED_MESSAGE(g_msgCommData, &ST_SplitterWnd::OnCommData)
END_MESSAGE_MAP()

namespace {

// A pane's minimum after FixPaneSize; along says the pane's line runs
// across the split.
void FixSplitLine(std::vector<CSplitterWnd::CRowColInfo>& lines, int count, int index, int* size, bool fix,
                  bool along) {
    CSplitterWnd::CRowColInfo& line = lines[static_cast<std::size_t>(index)];
    // Dropping a fix works on either axis, while setting one needs the split axis and a size.
    if (!fix) {
        line.nMinSize = 0;
        return;
    }
    if (!along || !size) return;
    if (*size > 0) {
        line.nMinSize = *size;
        return;
    }
    // With *size 0, a current size of 120 and a minimum of 10 on the other line, this line's
    // minimum becomes 120 and *size comes back as 130.
    line.nMinSize = std::max(line.nCurSize, 0);
    for (int k = 0; k < count && k < 2; ++k) *size += lines[static_cast<std::size_t>(k)].nMinSize;
}

}  // namespace

ST_SplitterWnd::ST_SplitterWnd(int value, int columns) : m_nValue(value), m_bColumns(columns) {}

CWnd* ST_SplitterWnd::PaneAt(int index) const { return m_bColumns ? GetPane(0, index) : GetPane(index, 0); }

BOOL ST_SplitterWnd::IsHidden(int index) const { return (m_bColumns ? m_nHiddenCol : m_nHiddenRow) == index; }

void ST_SplitterWnd::TogglePane(int index) {
    const int hidden = HiddenIndex();
    // A call for the visible pane while the other is hidden does nothing, so both can't be hidden
    // at once.
    if (hidden < 0) {
        HidePane(index);
    } else if (hidden == index) {
        ShowPane(index);
    }
}

void ST_SplitterWnd::MaximizePane(CWnd* pane) {
    if (HiddenIndex() >= 0) {
        ShowPane(HiddenIndex());
        return;
    }
    int row = 0;
    int col = 0;
    if (!IsChildPane(pane, &row, &col)) return;
    // 1 - index turns 0 into 1 and 1 into 0; a third pane would give -1, which HidePane turns
    // away.
    HidePane(m_bColumns ? 1 - col : 1 - row);
}

void ST_SplitterWnd::HidePane(int index) {
    const int count = m_bColumns ? m_nCols : m_nRows;
    if (count < 2 || index < 0 || index >= count) return;
    // The sizes must be stored before the pane goes, because RememberSizes does nothing once a
    // pane is hidden.
    RememberSizes();
    OnPaneHidden(m_bColumns ? 0 : index, m_bColumns ? index : 0);
    // The index is kept only when the hide succeeded, so a failed one leaves the state as it was.
    if (m_bColumns ? HideColumn(index) : HideRow(index)) HiddenIndex() = index;
}

void ST_SplitterWnd::ShowPane(int index) {
    if (!(m_bColumns ? ShowColumn(index) : ShowRow(index))) return;
    HiddenIndex() = -1;
    std::vector<CRowColInfo>& lines = SplitLines();
    for (std::size_t k = 0; k < 2 && k < lines.size(); ++k) {
        // A saved size of -1 means none was ever stored, and the line keeps its ideal size. In
        // style 5 with both minimums 0, the ratio replaces these ideal sizes in the layout below.
        if (m_nSavedSize[k] >= 0) lines[k].nIdealSize = m_nSavedSize[k];
        lines[k].nMinSize = m_nSavedMin[k];
    }
    m_rectLastLayout.SetRectEmpty();
    RecalcLayout();
    // The pane is told last, when the layout has already run.
    OnPaneShown(m_bColumns ? 0 : index, m_bColumns ? index : 0);
}

void ST_SplitterWnd::RememberSizes() {
    for (ST_SplitterWnd* nested : m_pNested) {
        if (nested && nested->m_hWnd) nested->RememberSizes();
    }
    // With a pane hidden, the stored values must stay those of the two-pane state, or ShowPane
    // would bring back the wrong ones.
    if (HiddenIndex() >= 0 || (m_bColumns ? m_nCols : m_nRows) < 2) return;
    const std::vector<CRowColInfo>& lines = SplitLines();
    for (std::size_t k = 0; k < 2; ++k) {
        m_nSavedSize[k] = lines[k].nCurSize;
        m_nSavedMin[k] = lines[k].nMinSize;
    }
}

int ST_SplitterWnd::FixPaneSize(CWnd* pane, int* size, UINT flags, BOOL apply) {
    int row = 0;
    int col = 0;
    if (!IsChildPane(pane, &row, &col)) return 0;
    if (apply) {
        FixSplitLine(m_colInfo, m_nCols, col, size, (flags & kFixWidth) != 0, m_bColumns != 0);
    } else {
        FixSplitLine(m_rowInfo, m_nRows, row, size, (flags & kFixHeight) != 0, m_bColumns == 0);
    }
    // The parent gets the size after this splitter may have raised it, so nested splits add up
    // their minimums on the way out.
    if (auto* split = dynamic_cast<SplitViewPane*>(GetParent())) split->FixPaneSize(size, flags, apply);
    return 1;
}

// With both minimums at 0, the next style 5 layout goes by m_fRatio again instead of the current
// sizes.
void ST_SplitterWnd::ClearLocks() {
    for (CRowColInfo& line : m_colInfo) line.nMinSize = 0;
    for (CRowColInfo& line : m_rowInfo) line.nMinSize = 0;
}

void ST_SplitterWnd::ResetPanes() {
    for (CRowColInfo& line : m_colInfo) line.nCurSize = 0;
    for (CRowColInfo& line : m_rowInfo) line.nCurSize = 0;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (auto* split = dynamic_cast<SplitViewPane*>(GetPane(row, col))) split->ResetPane();
        }
    }
}

void ST_SplitterWnd::OnPaneShown(int row, int col) {
    if (auto* split = dynamic_cast<SplitViewPane*>(GetPane(row, col))) split->OnPaneShown();
}

void ST_SplitterWnd::OnPaneHidden(int row, int col) {
    if (auto* split = dynamic_cast<SplitViewPane*>(GetPane(row, col))) split->OnPaneHidden();
}

// Layout.

int ST_SplitterWnd::InsideExtent() const {
    CRect inside;
    GetInsideRect(inside);
    return m_bColumns ? inside.Width() : inside.Height();
}

void ST_SplitterWnd::RecalcLayout() {
    if (m_nStyle == 5) {
        LayoutIfNeeded(0);
    } else {
        CKxSplitterWnd::RecalcLayout();
    }
}

int ST_SplitterWnd::LayoutIfNeeded(int keepSizes) {
    if (m_nStyle != 5) return CKxSplitterWnd::LayoutIfNeeded(keepSizes);
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0) return 1;
    // A nonzero keepSizes lays out with the ideal sizes as they stand, which is how a drag's
    // result survives.
    if (!keepSizes) {
        CRect inside;
        GetInsideRect(inside);
        std::vector<CRowColInfo>& lines = SplitLines();
        const int count = m_bColumns ? m_nCols : m_nRows;
        const int extent = InsideExtent();
        if (count < 2) {
            // A hidden pane leaves the whole room to the other.
            lines[0].nIdealSize = extent;
        } else if (lines[0].nMinSize == 0 && lines[1].nMinSize == 0) {
            // Adding 0.5 rounds to the nearest pixel: an extent of 301 at ratio 0.5 gives 151, and
            // the second pane gets 150.
            lines[0].nIdealSize = static_cast<int>(static_cast<float>(extent) * m_fRatio + 0.5f);
        } else {
            // Once either line has a minimum, the ratio is ignored and the first pane keeps its
            // size, raised to its minimum. A current size of 180 with a minimum of 200 in an
            // extent of 500 gives 200 and 300.
            lines[0].nIdealSize = std::max(lines[0].nCurSize >= 0 ? lines[0].nCurSize : lines[0].nIdealSize,
                                           lines[0].nMinSize);
        }
        if (count >= 2) lines[1].nIdealSize = std::max(extent - lines[0].nIdealSize, 0);
        std::vector<CRowColInfo>& across = m_bColumns ? m_rowInfo : m_colInfo;
        across[0].nIdealSize = m_bColumns ? inside.Height() : inside.Width();
    }
    // The qualified call matters: this class's own RecalcLayout would come straight back here in
    // style 5.
    CSplitterWnd::RecalcLayout();
    return 1;
}

void ST_SplitterWnd::UpdateRatio() {
    if (m_nStyle != 5) return;
    const std::vector<CRowColInfo>& lines = SplitLines();
    CRect client;
    GetClientRect(&client);
    int whole = m_bColumns ? client.Width() : client.Height();
    // Without a client extent the two line sizes stand in for it; if they are not positive either,
    // the ratio becomes one half.
    if (whole <= 0 && lines.size() >= 2) whole = lines[0].nCurSize + lines[1].nCurSize;
    m_fRatio = whole > 0 ? static_cast<float>(lines[0].nCurSize) / static_cast<float>(whole) : 0.5f;
}

// Dragging a bar.

void ST_SplitterWnd::TrackLine(std::vector<CRowColInfo>& lines, int count, int position, int line, int inside) {
    if (line < 0 || line >= count) return;
    // The vector's address tells columns from rows, so callers must pass the member itself and not
    // a copy.
    const int gap = &lines == &m_colInfo ? m_cxSplitterGap : m_cySplitterGap;
    CRect rect;
    GetInsideRect(rect);
    int start = &lines == &m_colInfo ? rect.left : rect.top;
    for (int k = 0; k < line; ++k) start += std::max(lines[k].nCurSize, 0) + gap;
    CRowColInfo& tracked = lines[line];
    int size = std::max(position - start, tracked.nMinSize);
    CRowColInfo* next = line + 1 < count ? &lines[line + 1] : nullptr;
    // The next line may not shrink below its minimum: with sizes 200 and 300 and a next minimum of
    // 50, a drag to 480 is cut to 450.
    if (next && tracked.nCurSize + next->nCurSize < size + next->nMinSize) {
        size = tracked.nCurSize + next->nCurSize - next->nMinSize;
    }
    if (size < 1) return;
    tracked.nIdealSize = size;
    // Without minimums the next line takes the rest at once: inside 504, size 200 and gap 4 leave
    // it 300. Otherwise its ideal size is left alone.
    if (next && tracked.nMinSize == 0 && next->nMinSize == 0) {
        tracked.nCurSize = size;
        next->nIdealSize = std::max(inside - size - gap, 0);
    }
}

void ST_SplitterWnd::TrackRowSize(int y, int row) {
    CRect inside;
    GetInsideRect(inside);
    TrackLine(m_rowInfo, m_nRows, y, row, inside.Height());
}

void ST_SplitterWnd::TrackColumnSize(int x, int col) {
    CRect inside;
    GetInsideRect(inside);
    TrackLine(m_colInfo, m_nCols, x, col, inside.Width());
}

void ST_SplitterWnd::StopTracking(BOOL bAccept) {
    if (!m_bTracking) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Inverting the same rectangles a second time wipes the tracker off the screen.
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2) OnInvertTracker(m_rectTracker2);
    m_bTracking = FALSE;
    m_bTracking2 = FALSE;
    CWnd* active = GetActivePane();
    if (bAccept) {
        const int ht = m_htTrack;
        if (ht >= vSplitterBar1 && ht <= vSplitterBar15) {
            TrackRowSize(m_rectTracker.top, ht - vSplitterBar1);
            // Passing 1 keeps the size TrackRowSize has just set; 0 would compute it anew.
            LayoutIfNeeded(1);
        } else if (ht >= hSplitterBar1 && ht <= hSplitterBar15) {
            TrackColumnSize(m_rectTracker.left, ht - hSplitterBar1);
            LayoutIfNeeded(1);
        } else if (ht >= splitterIntersection1 && ht <= splitterIntersection225) {
            // Intersections are numbered 15 to a row, so an offset of 17 means row 1, column 2.
            TrackRowSize(m_rectTracker.top, (ht - splitterIntersection1) / 15);
            TrackColumnSize(m_rectTracker2.left, (ht - splitterIntersection1) % 15);
            RecalcLayout();
        }
    }
    // The pane is activated again only if the layout left it the active one.
    if (active && GetActivePane() == active) SetActivePane(-1, -1, active);
}

// Answers reach every view of the page.
LRESULT ST_SplitterWnd::OnCommData(WPARAM wParam, LPARAM lParam) {
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            // Panes that are not CViews are passed over, and what the views return is dropped.
            if (auto* view = dynamic_cast<CView*>(GetPane(row, col))) view->SendMessage(g_msgCommData, wParam, lParam);
        }
    }
    return 0;
}
