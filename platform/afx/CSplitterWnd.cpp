/*
 * Divides a window into a grid of child panes with bars between them that the user can drag. A
 * pane belongs to its cell through its control id alone, and m_rowInfo and m_colInfo hold the
 * wished, minimum and current size of each line. CreateStatic sets up the grid, CreateView fills
 * its cells, and RecalcLayout turns wished sizes into pane positions. A drag runs from
 * StartTracking through OnMouseMove to StopTracking, which stores the new wished sizes and lays
 * out again. Hidden lines stay in the arrays, behind the visible count.
 */
#include "platform/afx/CSplitterWnd.h"

#include <algorithm>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/detail/ObjectFactory.h"
#include "platform/afx/detail/SplitterLines.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace plat {
namespace {

using SplitLines = detail::SplitterLines;
using SplitLine = CSplitterWnd::CRowColInfo;

// Arrow keys move a tracked bar this far, or a pixel with Ctrl held.
constexpr int kSplitKeyStep = 16;
// A tracker is at least this thick, so that its pattern shows on a thin bar.
constexpr int kMinTrackerThickness = 2;
// Crossings are numbered 15 to a row bar.
constexpr int kCrossingsPerRow = 15;

enum class SplitBar { None, Row, Column, Crossing };

// The v codes stand for bars between rows, which move up and down, and the h codes for bars
// between columns, which move sideways. A code outside the three ranges counts as no bar.
SplitBar SplitBarOf(int ht) {
    if (ht >= CSplitterWnd::vSplitterBar1 && ht <= CSplitterWnd::vSplitterBar15) return SplitBar::Row;
    if (ht >= CSplitterWnd::hSplitterBar1 && ht <= CSplitterWnd::hSplitterBar15) return SplitBar::Column;
    if (ht >= CSplitterWnd::splitterIntersection1 && ht <= CSplitterWnd::splitterIntersection225) {
        return SplitBar::Crossing;
    }
    return SplitBar::None;
}

// The code of a row bar, a column bar or their crossing (-1: none).
int SplitHitCode(int rowBar, int colBar) {
    // Row bar 2 and column bar 3 give splitterIntersection1 + 2 * 15 + 3, which is 33 past the
    // first crossing. The crossing must be tested first, since either bar alone would satisfy a
    // later test.
    if (rowBar >= 0 && colBar >= 0) return CSplitterWnd::splitterIntersection1 + rowBar * kCrossingsPerRow + colBar;
    if (colBar >= 0) return CSplitterWnd::hSplitterBar1 + colBar;
    if (rowBar >= 0) return CSplitterWnd::vSplitterBar1 + rowBar;
    return CSplitterWnd::noHit;
}

// The bars a code names: the column bar in x, the row bar in y (-1: none).
POINT SplitBarsOf(int ht) {
    switch (SplitBarOf(ht)) {
    case SplitBar::Row: return {-1, ht - CSplitterWnd::vSplitterBar1};
    case SplitBar::Column: return {ht - CSplitterWnd::hSplitterBar1, -1};
    case SplitBar::Crossing: {
        // The reverse of SplitHitCode: an index of 33 gives column bar 33 % 15 = 3 and row bar 33
        // / 15 = 2.
        const int index = ht - CSplitterWnd::splitterIntersection1;
        return {index % kCrossingsPerRow, index / kCrossingsPerRow};
    }
    default: return {-1, -1};
    }
}

HCURSOR SplitCursor(int ht) {
    switch (SplitBarOf(ht)) {
    case SplitBar::Row: return LoadCursor(HINSTANCE(), IDC_SIZENS);
    case SplitBar::Column: return LoadCursor(HINSTANCE(), IDC_SIZEWE);
    case SplitBar::Crossing: return LoadCursor(HINSTANCE(), IDC_SIZEALL);
    default: return LoadCursor(HINSTANCE(), IDC_ARROW);
    }
}

// The spans of the bars of one direction (m_cxSplitter wide, drawn
// `share` into their gaps) that begin before `limit`.
std::vector<std::pair<int, int>> SplitBarSpans(const SplitLines& lines, int count, int share, int width, int limit) {
    std::vector<std::pair<int, int>> spans;
    // There is one bar fewer than there are lines: three columns have bars 0 and 1, and a single
    // line has none.
    for (int i = 0; i + 1 < count; ++i) {
        const int begin = lines.BarStart(i) + share;
        if (begin >= limit) break;
        spans.emplace_back(begin, begin + width);
    }
    return spans;
}

// Where a tracker of one direction may begin, and how thick it is.
struct SplitTrackSpan {
    int begin;
    int thickness;
    int lowest;
    int highest;
};

SplitTrackSpan TrackerAlong(const SplitLines& lines, int bar, int gap, int insideEnd) {
    // If the line before the bar starts at 0, the bar at 100, the gap is 7 and the inside ends at
    // 300, the tracker is 7 thick, begins at 100 and may be moved from 0 to 293. At 293 it still
    // lies wholly inside.
    const int thickness = std::max(gap, kMinTrackerThickness);
    return {lines.BarStart(bar), thickness, lines.Start(bar), insideEnd - thickness};
}

// The right and bottom edges are allowed values here, since the limits are places where a tracker
// may begin. Should the limits cross, the left and top edges win.
CPoint ClampToRect(CPoint point, const CRect& limit) {
    point.x = std::max(std::min(point.x, limit.right), limit.left);
    point.y = std::max(std::min(point.y, limit.bottom), limit.top);
    return point;
}

void ReadSplitLine(const std::vector<SplitLine>& lines, int count, int index, int& cur, int& min) {
    // Count is the number of visible lines, so a hidden line reads as 0 just like an index out of
    // range.
    const bool there = index >= 0 && index < count;
    cur = there ? lines[index].nCurSize : 0;
    min = there ? lines[index].nMinSize : 0;
}

void WriteSplitLine(std::vector<SplitLine>& lines, int count, int index, int ideal, int min) {
    if (index < 0 || index >= count) return;
    // Only the wish is stored; nCurSize, by which the panes are placed, is left alone until the
    // next RecalcLayout.
    lines[index].nIdealSize = std::max(ideal, 0);
    lines[index].nMinSize = std::max(min, 0);
}

// A bar let go `size` pixels from the start of its line: that is the
// line's size, unless it is below the minimum (then the line goes).
void SetTrackedSize(SplitLine& line, int size) { line.nIdealSize = size < line.nMinSize ? 0 : std::max(size, 0); }

// The id of the pane at `line` of the rows (or columns) and `across` of
// the other direction.
int SplitCellId(const CSplitterWnd& splitter, bool columns, int line, int across) {
    return columns ? splitter.IdFromRowCol(across, line) : splitter.IdFromRowCol(line, across);
}

// Moves one element and shifts those between, keeping their order: in a b c d, from 1 to 3 gives a
// c d b, and from 3 to 1 gives a d b c. Swapping the arguments undoes a move, and equal ones
// change nothing.
template <class T>
void MoveSplitElement(std::vector<T>& items, int from, int to) {
    if (from < to) std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
    if (from > to) std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
}

CSplitterWnd* AsSplitter(CWnd* wnd) {
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) ? static_cast<CSplitterWnd*>(wnd) : nullptr;
}

}  // namespace
}  // namespace plat

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (m_hWnd || !pParentWnd || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes) return FALSE;
    // The maximum equals the initial count, so ShowLine can only bring back lines that were hidden
    // before. Counts and arrays are set before the window is created because messages sent during
    // creation can already reach handlers that use them.
    m_nMaxRows = m_nRows = nRows;
    m_nMaxCols = m_nCols = nCols;
    m_rowInfo.assign(nRows, CRowColInfo());
    m_colInfo.assign(nCols, CRowColInfo());
    if (CreateEx(0, nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return TRUE;
    // With the counts back at 0, RecalcLayout does nothing and no cell is valid.
    m_nMaxRows = m_nRows = m_nMaxCols = m_nCols = 0;
    return FALSE;
}

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // CreateStatic passes no class name, so one is supplied here. The class is registered without
    // a cursor or background brush; OnSetCursor and OnPaint do that work.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    // A cell can be filled once: if a pane already has the cell's id, the call fails.
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col)) return FALSE;
    // The size is the wish of the whole column and row, so the last view created in a line
    // decides: heights of 50 and then 80 in one row leave 80. Nothing is moved here; the size
    // counts from the next RecalcLayout.
    m_colInfo[col].nIdealSize = std::max<int>(sizeInit.cx, 0);
    m_rowInfo[row].nIdealSize = std::max<int>(sizeInit.cy, 0);
    // Declared outside the block below because pContext may point to it until MakeView has
    // returned.
    CCreateContext fallback;
    const bool ownContext = pContext == nullptr;
    if (ownContext) {
        // The new view joins the document of the active pane.
        CWnd* active = GetActivePane();
        if (active && active->IsKindOf(RUNTIME_CLASS(CView))) {
            auto* view = static_cast<CView*>(active);
            fallback.m_pLastView = view;
            fallback.m_pCurrentDoc = view->GetDocument();
            if (fallback.m_pCurrentDoc) fallback.m_pNewDocTemplate = fallback.m_pCurrentDoc->GetDocTemplate();
        }
        pContext = &fallback;
    }
    // The id given here is what ties the view to its cell; GetPane and IsChildPane rely on it.
    CWnd* view = plat::detail::ObjectFactory::MakeView(pViewClass, this, IdFromRowCol(row, col),
                                                       CRect(CPoint(0, 0), sizeInit), pContext);
    if (!view) return FALSE;
    // With a context passed in, the initial update is left to the caller; only a view made with
    // the fallback context gets it here.
    if (ownContext) view->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    plat::ReadSplitLine(m_rowInfo, m_nRows, row, cyCur, cyMin);
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    plat::ReadSplitLine(m_colInfo, m_nCols, col, cxCur, cxMin);
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    plat::WriteSplitLine(m_rowInfo, m_nRows, row, cyIdeal, cyMin);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    plat::WriteSplitLine(m_colInfo, m_nCols, col, cxIdeal, cxMin);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    // Hidden lines lie past the counts, so their panes are not found here. HideLine, ShowLine and
    // MoveLine look up ids directly for that reason.
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const {
    if (!pWnd || !m_hWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
    // The offset is row * kMaxPanes + col, so an offset of kMaxPanes + 2 means row 1, column 2.
    // Panes of hidden lines have numbers past the counts and are refused below.
    const int offset = ::GetDlgCtrlID(pWnd->m_hWnd) - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (offset < 0) return FALSE;
    const int row = offset / kMaxPanes;
    const int col = offset % kMaxPanes;
    if (row >= m_nRows || col >= m_nCols) return FALSE;
    if (pRow) *pRow = row;
    if (pCol) *pCol = col;
    return TRUE;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
    GetClientRect(&rect);
    // This rectangle is the common base of layout, hit testing and tracking; they agree on where a
    // bar is only while they all start from it.
    rect.DeflateRect(m_cxBorder, m_cyBorder);
}

CRect CSplitterWnd::PaneRect(int row, int col) const {
    CRect inside;
    GetInsideRect(inside);
    // Depends on the current sizes, so after a change Layout must have run first. The indexes are
    // not checked; callers pass visible cells.
    const int x = plat::SplitLines(m_colInfo, m_nCols, inside.left, m_cxSplitterGap).Start(col);
    const int y = plat::SplitLines(m_rowInfo, m_nRows, inside.top, m_cySplitterGap).Start(row);
    return CRect(x, y, x + std::max(m_colInfo[col].nCurSize, 0), y + std::max(m_rowInfo[row].nCurSize, 0));
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd || m_nRows == 0) return;
    CRect inside;
    GetInsideRect(inside);
    // Both directions are laid out before any pane is moved, because PaneRect reads the resulting
    // nCurSize values.
    plat::SplitLines::Layout(m_colInfo, m_nCols, inside.Width(), m_cxSplitterGap);
    plat::SplitLines::Layout(m_rowInfo, m_nRows, inside.Height(), m_cySplitterGap);
    AFX_SIZEPARENTPARAMS layout;
    // The moves are collected and carried out together, so the panes do not shift one after
    // another on the screen.
    layout.hDWP = ::BeginDeferWindowPos(m_nRows * m_nCols);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pane = GetPane(row, col);
            const CRect rect = PaneRect(row, col);
            // The whole structure is passed so that its hDWP can be updated with each deferred
            // move. A cell without a pane is skipped.
            if (pane) AfxRepositionWindow(&layout, pane->m_hWnd, &rect);
        }
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
    // Without a DC the bars are only invalidated; OnPaint draws them later.
    DrawAllSplitBars(nullptr, inside.right, inside.bottom);
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) {
    CRect client;
    GetClientRect(&client);
    CRect inside;
    GetInsideRect(inside);
    const plat::SplitLines columns(m_colInfo, m_nCols, inside.left, m_cxSplitterGap);
    const plat::SplitLines rows(m_rowInfo, m_nRows, inside.top, m_cySplitterGap);
    // Bars reach across the whole window, past the borders.
    std::vector<CRect> columnBars;
    // The limit is a coordinate, not a width: callers pass inside.right and inside.bottom. Bars
    // that begin at or past it are left out, as can happen when the window is too small for its
    // lines.
    for (auto [left, right] : plat::SplitBarSpans(columns, m_nCols, m_cxBorderShare, m_cxSplitter, cxInside)) {
        columnBars.emplace_back(left, client.top, right, client.bottom);
    }
    std::vector<CRect> rowBars;
    for (auto [top, bottom] : plat::SplitBarSpans(rows, m_nRows, m_cyBorderShare, m_cySplitter, cyInside)) {
        rowBars.emplace_back(client.left, top, client.right, bottom);
    }
    for (const CRect& bar : columnBars) OnDrawSplitter(pDC, splitBar, bar);
    for (const CRect& bar : rowBars) OnDrawSplitter(pDC, splitBar, bar);
    // Row and column bars overlap where they meet, so the crossings are drawn last, over both.
    for (const CRect& rowBar : rowBars) {
        for (const CRect& columnBar : columnBars) OnDrawSplitter(pDC, splitIntersection, rowBar & columnBar);
    }
    if (m_cxBorder <= 0 && m_cyBorder <= 0) return;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CRect border = PaneRect(row, col);
            border.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(pDC, splitBorder, border);
        }
    }
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
    if (!pDC) {
        // RDW_NOCHILDREN keeps the panes from being repainted along with the bar.
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    switch (nType) {
    case splitIntersection: plat::LookPainter::SplitterCrossing(pDC->GetSafeHdc(), rect); break;
    case splitBorder: plat::LookPainter::SplitterBorder(pDC->GetSafeHdc(), rect); break;
    default: plat::LookPainter::SplitterBar(pDC->GetSafeHdc(), rect); break;
    }
}

int CSplitterWnd::HitTest(CPoint pt) const {
    CRect inside;
    GetInsideRect(inside);
    if (!inside.PtInRect(pt)) return noHit;
    // Each direction is tested on its own; a point on a bar in both is a crossing.
    const int colBar = plat::SplitLines(m_colInfo, m_nCols, inside.left, m_cxSplitterGap).BarAt(pt.x);
    const int rowBar = plat::SplitLines(m_rowInfo, m_nRows, inside.top, m_cySplitterGap).BarAt(pt.y);
    return plat::SplitHitCode(rowBar, colBar);
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect inside;
    GetInsideRect(inside);
    DrawAllSplitBars(&dc, inside.right, inside.bottom);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    // A minimized or empty window is not laid out, so the lines keep the current sizes they had.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

// Panes and activation.

CWnd* CSplitterWnd::ActiveWindow() const {
    CFrameWnd* frame = GetParentFrame();
    // The frame's active view comes before the focus window, so the answer can still be a view
    // while the splitter itself holds the focus during a drag.
    if (frame && frame->GetActiveView()) return frame->GetActiveView();
    return GetFocus();
}

CWnd* CSplitterWnd::PaneHolding(CWnd* pWnd, int* pRow, int* pCol) const {
    // Climbs from the window to the direct child of this splitter that contains it. A view inside
    // a nested splitter therefore yields the nested splitter as the pane. The result is null if
    // the climb never meets this splitter, or if the child found is not a visible pane.
    for (HWND hwnd = pWnd ? pWnd->m_hWnd : HWND(); hwnd && hwnd != m_hWnd; hwnd = ::GetParent(hwnd)) {
        if (::GetParent(hwnd) != m_hWnd) continue;
        CWnd* pane = CWnd::FromHandle(hwnd);
        return IsChildPane(pane, pRow, pCol) ? pane : nullptr;
    }
    return nullptr;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CWnd* active = ActiveWindow();
    // Only a direct pane counts here; for an active view deeper down the result is null, where
    // PaneHolding would find its container.
    return IsChildPane(active, pRow, pCol) ? active : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    // A window passed in takes precedence over row and col, so StopTracking can give -1 for both.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane) return;
    if (CSplitterWnd* nested = plat::AsSplitter(pane)) {
        nested->ActivateEdge(FALSE);
        return;
    }
    CFrameWnd* frame = GetParentFrame();
    // A view is activated through the frame, so that the frame's record of the active view is
    // updated; other windows just take the focus.
    if (frame && pane->IsKindOf(RUNTIME_CLASS(CView))) {
        frame->SetActiveView(static_cast<CView*>(pane));
    } else {
        pane->SetFocus();
    }
}

void CSplitterWnd::ActivateCell(int row, int col, BOOL bLast) {
    if (CSplitterWnd* nested = plat::AsSplitter(GetPane(row, col))) {
        nested->ActivateEdge(bLast);
    } else {
        SetActivePane(row, col);
    }
}

// Works together with ActivateCell, which calls back into this method for a nested splitter.
// Passing bLast down means that stepping backwards enters a nested grid at its last cell, not its
// first.
void CSplitterWnd::ActivateEdge(BOOL bLast) {
    ActivateCell(bLast ? m_nRows - 1 : 0, bLast ? m_nCols - 1 : 0, bLast);
}

BOOL CSplitterWnd::CanActivateNext(BOOL) { return m_nRows * m_nCols > 1; }

void CSplitterWnd::ActivateNext(BOOL bPrev) {
    int row = 0;
    int col = 0;
    // With no active pane in this grid, stepping starts at its first cell, or at its last when
    // going backwards.
    if (!PaneHolding(ActiveWindow(), &row, &col)) {
        ActivateEdge(bPrev);
        return;
    }
    // Cells are counted row by row: in a grid of 2 rows and 3 columns, forward from row 0, column
    // 2 gives 3, which is row 1, column 0. Backwards from the first cell gives -1 and leaves the
    // grid.
    const int next = row * m_nCols + col + (bPrev ? -1 : 1);
    if (next < 0 || next >= m_nRows * m_nCols) {
        // Past the end: on to the splitter around this one, else round.
        CSplitterWnd* outer = plat::AsSplitter(GetParent());
        if (outer && outer->IsChildPane(this, nullptr, nullptr)) {
            outer->ActivateNext(bPrev);
        } else {
            ActivateEdge(bPrev);
        }
        return;
    }
    ActivateCell(next / m_nCols, next % m_nCols, bPrev);
}

// Hiding and showing rows and columns.

BOOL CSplitterWnd::HideRow(int row) { return HideLine(false, row); }
BOOL CSplitterWnd::ShowRow(int row) { return ShowLine(false, row); }
BOOL CSplitterWnd::HideColumn(int col) { return HideLine(true, col); }
BOOL CSplitterWnd::ShowColumn(int col) { return ShowLine(true, col); }

void CSplitterWnd::MoveLine(bool columns, int from, int to) {
    // The sizes and the pane ids must be moved alike, or a pane would end up with another line's
    // size.
    plat::MoveSplitElement(columns ? m_colInfo : m_rowInfo, from, to);
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    // Hidden lines of the other direction are renumbered too.
    const int across = columns ? m_nMaxRows : m_nMaxCols;
    for (int k = 0; k < across; ++k) {
        // All handles are gathered before any id is rewritten. Renumbering while looking up would
        // leave two panes with the same id for a moment, and GetDlgItem could return the wrong
        // one. Moving column 0 to 2 turns the ids of columns 0, 1, 2 into those of 2, 0, 1.
        std::vector<HWND> panes;
        for (int line = first; line <= last; ++line) {
            panes.push_back(::GetDlgItem(m_hWnd, plat::SplitCellId(*this, columns, line, k)));
        }
        plat::MoveSplitElement(panes, from - first, to - first);
        for (int line = first; line <= last; ++line) {
            // An empty cell keeps its null entry in the list, so the panes after it still match
            // their lines.
            if (HWND pane = panes[line - first]) {
                ::SetWindowLongPtr(pane, GWLP_ID, plat::SplitCellId(*this, columns, line, k));
            }
        }
    }
}

BOOL CSplitterWnd::HideLine(bool columns, int index) {
    int& count = columns ? m_nCols : m_nRows;
    // The last visible line cannot be hidden.
    if (count < 2 || index < 0 || index >= count) return FALSE;
    int activeRow = -1;
    int activeCol = -1;
    // Found out before MoveLine, which changes the ids that PaneHolding goes by.
    const bool activeGoes =
        PaneHolding(ActiveWindow(), &activeRow, &activeCol) && (columns ? activeCol : activeRow) == index;
    const int across = columns ? m_nRows : m_nCols;
    for (int k = 0; k < across; ++k) {
        if (CWnd* pane = GetDlgItem(plat::SplitCellId(*this, columns, index, k))) pane->ShowWindow(SW_HIDE);
    }
    // The line goes to the last visible place, and lowering the count then puts it out of sight:
    // hiding column 1 of 0, 1, 2 leaves 0, 2 visible and 1 behind them. A line hidden later lands
    // in front of those hidden earlier.
    MoveLine(columns, index, count - 1);
    --count;
    RecalcLayout();
    if (activeGoes) {
        (columns ? activeCol : activeRow) = std::min(index, count - 1);
        ActivateCell(activeRow, activeCol, FALSE);
    }
    return TRUE;
}

BOOL CSplitterWnd::ShowLine(bool columns, int index) {
    int& count = columns ? m_nCols : m_nRows;
    // An index equal to the count is allowed and puts the line after the visible ones.
    if (count >= (columns ? m_nMaxCols : m_nMaxRows) || index < 0 || index > count) return FALSE;
    // The first line past the old count is the one hidden most recently, so lines come back in the
    // reverse order of hiding.
    ++count;
    MoveLine(columns, count - 1, index);
    // Laid out while still hidden, so the panes appear at their final place; SW_SHOWNA then shows
    // them without activating them.
    RecalcLayout();
    const int across = columns ? m_nRows : m_nCols;
    for (int k = 0; k < across; ++k) {
        if (CWnd* pane = GetDlgItem(plat::SplitCellId(*this, columns, index, k))) pane->ShowWindow(SW_SHOWNA);
    }
    return TRUE;
}

// Tracking.

void CSplitterWnd::GetHitRect(int ht, CRect& rectHit) {
    // Besides returning the tracker's rectangle, this narrows m_rectLimit to where the tracker may
    // begin. The limit must be reset before a drag, as StartTracking does, since it only ever
    // shrinks here.
    CRect inside;
    GetInsideRect(inside);
    const POINT bars = plat::SplitBarsOf(ht);
    switch (plat::SplitBarOf(ht)) {
    case plat::SplitBar::Row: {
        const plat::SplitLines rows(m_rowInfo, m_nRows, inside.top, m_cySplitterGap);
        const plat::SplitTrackSpan span = plat::TrackerAlong(rows, bars.y, m_cySplitterGap, inside.bottom);
        rectHit.SetRect(inside.left, span.begin, inside.right, span.begin + span.thickness);
        m_rectLimit.top = std::max<LONG>(m_rectLimit.top, span.lowest);
        m_rectLimit.bottom = std::min<LONG>(m_rectLimit.bottom, span.highest);
        break;
    }
    case plat::SplitBar::Column: {
        const plat::SplitLines columns(m_colInfo, m_nCols, inside.left, m_cxSplitterGap);
        const plat::SplitTrackSpan span = plat::TrackerAlong(columns, bars.x, m_cxSplitterGap, inside.right);
        rectHit.SetRect(span.begin, inside.top, span.begin + span.thickness, inside.bottom);
        m_rectLimit.left = std::max<LONG>(m_rectLimit.left, span.lowest);
        m_rectLimit.right = std::min<LONG>(m_rectLimit.right, span.highest);
        break;
    }
    default: rectHit.SetRectEmpty(); break;
    }
}

void CSplitterWnd::StartTracking(int ht) {
    const plat::SplitBar kind = plat::SplitBarOf(ht);
    if (kind == plat::SplitBar::None || m_bTracking) return;
    const POINT bars = plat::SplitBarsOf(ht);
    // Reset to the whole inside first. For a crossing, the row call below then narrows top and
    // bottom and the column call left and right, so one rectangle limits both trackers.
    GetInsideRect(m_rectLimit);
    m_bTracking2 = kind == plat::SplitBar::Crossing;
    if (m_bTracking2) {
        GetHitRect(vSplitterBar1 + bars.y, m_rectTracker);
        GetHitRect(hSplitterBar1 + bars.x, m_rectTracker2);
    } else {
        GetHitRect(ht, m_rectTracker);
    }
    // The point grabbed (where the mouse was for the message being
    // handled) keeps its place on the tracker.
    CPoint cursor(::GetMessagePos());
    ScreenToClient(&cursor);
    // A single bar of either direction uses m_rectTracker; only a crossing keeps its column bar in
    // m_rectTracker2.
    const CRect& columnTracker = m_bTracking2 ? m_rectTracker2 : m_rectTracker;
    // With the tracker's left edge at 100 and the mouse at 103 the offset is -3, so a later mouse
    // position of 150 puts the edge at 147.
    m_ptTrackOffset.x = kind == plat::SplitBar::Row ? 0 : columnTracker.left - cursor.x;
    m_ptTrackOffset.y = kind == plat::SplitBar::Column ? 0 : m_rectTracker.top - cursor.y;
    // The active view may keep what it needs before the splitter takes the focus.
    CWnd* active = ActiveWindow();
    if (PaneHolding(active, nullptr, nullptr) && active->IsKindOf(RUNTIME_CLASS(CView))) {
        static_cast<CView*>(active)->OnActivateFrame(WA_INACTIVE, GetParentFrame());
    }
    SetCapture();
    SetFocus();
    // Nothing may paint over the tracker while it shows.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Set only after capture and focus have moved, so the messages this causes do not meet a drag
    // that has half begun.
    m_bTracking = TRUE;
    m_htTrack = ht;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2) OnInvertTracker(m_rectTracker2);
    ::SetCursor(plat::SplitCursor(ht));
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
    if (!m_bTracking) return;
    // Inverting again erases the trackers. This has to come before the layout, while the pixels
    // beneath are still the ones that were inverted.
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2) OnInvertTracker(m_rectTracker2);
    m_bTracking = FALSE;
    m_bTracking2 = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CWnd* active = ActiveWindow();
    const bool activePane = PaneHolding(active, nullptr, nullptr) != nullptr;
    const HWND activeHwnd = active ? active->m_hWnd : HWND();
    if (bAccept) {
        // Both sizes are measured from line starts that depend on the current layout, so they are
        // stored before RecalcLayout changes it.
        const POINT bars = plat::SplitBarsOf(m_htTrack);
        if (bars.y >= 0) TrackRowSize(m_rectTracker.top, bars.y);
        if (bars.x >= 0) TrackColumnSize((bars.y >= 0 ? m_rectTracker2 : m_rectTracker).left, bars.x);
        RecalcLayout();
    }
    // The pane active before the drag gets the focus back.
    CWnd* now = ActiveWindow();
    // Nothing is restored if another window has become active in the meantime.
    if (activePane && now && now->m_hWnd == activeHwnd) {
        SetActivePane(-1, -1, now);
        // The view may have stayed the frame's active one while the splitter held the focus, so
        // the focus is also set directly.
        now->SetFocus();
    }
}

void CSplitterWnd::EndTracking(BOOL bAccept) {
    m_bStopping = true;
    StopTracking(bAccept);
    m_bStopping = false;
}

void CSplitterWnd::TrackRowSize(int y, int row) {
    if (row < 0 || row >= m_nRows) return;
    CRect inside;
    GetInsideRect(inside);
    // A row that starts at 40 and whose bar is let go at 140 gets a wished size of 100, or 0 if
    // its minimum is 120.
    plat::SetTrackedSize(m_rowInfo[row], y - plat::SplitLines(m_rowInfo, m_nRows, inside.top, m_cySplitterGap).Start(row));
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
    if (col < 0 || col >= m_nCols) return;
    CRect inside;
    GetInsideRect(inside);
    plat::SetTrackedSize(m_colInfo[col],
                         x - plat::SplitLines(m_colInfo, m_nCols, inside.left, m_cxSplitterGap).Start(col));
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    CWindowDC dc(this);
    // The window DC counts from the window's corner.
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect target(rect);
    // With the window's corner at screen position 100, 200 and the client area's at 102, 202, the
    // rectangle is shifted by 2 both ways.
    target.OffsetRect(origin.x - window.left, origin.y - window.top);
    CBrush* previous = dc.SelectObject(CDC::GetHalftoneBrush());
    // PATINVERT combines the pattern with the pixels by XOR, so a second call with the same
    // rectangle restores them. Each drawing call must be matched by one that erases.
    dc.PatBlt(target.left, target.top, target.Width(), target.Height(), PATINVERT);
    // The halftone brush must not stay selected when the DC is released.
    dc.SelectObject(previous);
}

void CSplitterWnd::MoveTracker(CRect& tracker, int dx, int dy) {
    // Erasing and redrawing at the same place would only flicker.
    if (dx == 0 && dy == 0) return;
    OnInvertTracker(tracker);
    tracker.OffsetRect(dx, dy);
    OnInvertTracker(tracker);
}

BOOL CSplitterWnd::DoKeyboardSplit() {
    if (m_nRows < 2 && m_nCols < 2) return FALSE;
    CRect inside;
    GetInsideRect(inside);
    // The cursor goes to the first bar, which then follows it.
    CPoint at = inside.CenterPoint();
    if (m_nCols > 1) at.x = plat::SplitLines(m_colInfo, m_nCols, inside.left, m_cxSplitterGap).BarStart(0);
    if (m_nRows > 1) at.y = plat::SplitLines(m_rowInfo, m_nRows, inside.top, m_cySplitterGap).BarStart(0);
    ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    // With bars in both directions this takes hold of the first crossing, otherwise of the only
    // direction's first bar.
    StartTracking(plat::SplitHitCode(m_nRows > 1 ? 0 : -1, m_nCols > 1 ? 0 : -1));
    // StartTracking measured the offset from the position of the last message, not from where the
    // cursor was just put. Zero makes the tracker begin exactly at the cursor.
    m_ptTrackOffset = CPoint(0, 0);
    return TRUE;
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTracking) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    // The result is the new top left corner of the tracker, not the mouse position. At a crossing,
    // each tracker takes only the coordinate along which it moves.
    const CPoint origin = plat::ClampToRect(point + m_ptTrackOffset, m_rectLimit);
    const POINT bars = plat::SplitBarsOf(m_htTrack);
    if (bars.y >= 0) MoveTracker(m_rectTracker, 0, origin.y - m_rectTracker.top);
    if (bars.x >= 0) {
        CRect& tracker = bars.y >= 0 ? m_rectTracker2 : m_rectTracker;
        MoveTracker(tracker, origin.x - tracker.left, 0);
    }
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!m_bTracking) StartTracking(HitTest(point));
    CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bTracking) EndTracking(TRUE);
    CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_bTracking) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CPoint step;
    switch (nChar) {
    case VK_ESCAPE: EndTracking(FALSE); return;
    case VK_RETURN: EndTracking(TRUE); return;
    case VK_LEFT: step.x = -1; break;
    case VK_RIGHT: step.x = 1; break;
    case VK_UP: step.y = -1; break;
    case VK_DOWN: step.y = 1; break;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    const POINT bars = plat::SplitBarsOf(m_htTrack);
    const int distance = ::GetKeyState(VK_CONTROL) < 0 ? 1 : plat::kSplitKeyStep;
    // Arrow keys that point along a single bar do nothing; at a crossing all four move it.
    step.x = bars.x >= 0 ? step.x * distance : 0;
    step.y = bars.y >= 0 ? step.y * distance : 0;
    // The cursor moves and the tracker follows it.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The limit applies to the tracker, so the offset is added before clamping and taken off again
    // after. With the cursor at 103, an offset of -3 and a step of 16, the tracker goes to 116 and
    // the cursor to 119.
    cursor = plat::ClampToRect(cursor + m_ptTrackOffset + step, m_rectLimit) + (-m_ptTrackOffset);
    ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Child windows pass this message up to their parent, so requests for a pane are left to the
    // base class.
    if (!pWnd || pWnd->m_hWnd != m_hWnd || nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    CPoint at;
    ::GetCursorPos(&at);
    // During a drag the cursor keeps the shape of the bar held, even where it is no longer over
    // that bar.
    ScreenToClient(&at);
    ::SetCursor(plat::SplitCursor(m_bTracking ? m_htTrack : HitTest(at)));
    return TRUE;
}

void CSplitterWnd::OnCancelMode() {
    // Without a drag this changes nothing, since StopTracking returns at once.
    EndTracking(FALSE);
    CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
    // Losing the capture ends a drag; the splitter's own release does not.
    if (m_bTracking && !m_bStopping) EndTracking(FALSE);
    CWnd::OnCaptureChanged(pWnd);
}
