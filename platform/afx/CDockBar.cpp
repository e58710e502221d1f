/*
 * Arranges control bars in rows along one frame edge, or holds a bar in a floating frame. m_rows
 * keeps the order of the bars and the place each wishes along its row; m_rowSpans keeps the extent
 * of each row from the last layout, so that a dropped bar can be matched to a row. A change of the
 * rows clears the spans until the next layout. A bar moving between sites is linked to the new one
 * first and removed from the old one last, because the old site may be destroyed by that.
 */
#include "platform/afx/CDockBar.h"

#include <algorithm>
#include <utility>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParent)
END_MESSAGE_MAP()

namespace plat {
namespace {

CDockBar::BackgroundHook& DockBackgroundHook() {
    // One hook is shared by all dock sites.
    static CDockBar::BackgroundHook hook;
    return hook;
}

// A stretched site takes the edge's whole length.
constexpr int kDockStretch = 32767;

}  // namespace
}  // namespace plat

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
    SetBorders(0, 0, 0, 0);
    m_bAutoDelete = TRUE;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    SetBarStyle(dwStyle & CBRS_ALL);
    // The CBRS_ bits are kept apart as the bar style, so they do not reach the window as window
    // styles.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create(AfxRegisterWndClass(0), nullptr, windowStyle, CRect(), pParentWnd, nID);
}

void CDockBar::SetBackgroundHook(BackgroundHook hook) { plat::DockBackgroundHook() = std::move(hook); }

// A floating site counts as horizontal whatever its style says.
bool CDockBar::Horizontal() const { return m_bFloating || (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

void CDockBar::Attach(CControlBar* pBar) {
    if (pBar->GetParent() != this) pBar->SetParent(this);
    pBar->m_pDockBar = this;
    // The bar takes its edge from the site and keeps its other style bits. Moved from a left site
    // to a top one, it loses CBRS_ALIGN_LEFT and gains CBRS_ALIGN_TOP.
    DWORD style = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    style |= m_bFloating ? (CBRS_ALIGN_TOP | CBRS_FLOATING) : (m_dwStyle & CBRS_ALIGN_ANY);
    if (style != pBar->m_dwStyle) {
        pBar->SetBarStyle(style);
        // The gripper comes and goes with docking.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    if (!pBar) return;
    // Read before Attach, which overwrites the link with this site.
    CDockBar* previous = pBar->m_pDockBar;
    // Taking the bar out first makes docking it again on the same site a move, not a duplicate. A
    // row this empties stays for now, so that row numbers still agree with m_rowSpans in the
    // search below.
    for (Row& row : m_rows) {
        row.erase(std::remove_if(row.begin(), row.end(), [pBar](const Slot& slot) { return slot.bar == pBar; }),
                  row.end());
    }
    Attach(pBar);
    Slot slot{pBar, 0};
    // Without a rectangle the bar gets a new row after all others.
    std::size_t rowIndex = m_rows.size();
    bool newRow = true;
    if (lpRect) {
        CRect rect(*lpRect);
        // The rectangle comes in screen coordinates.
        ScreenToClient(&rect);
        const bool horz = Horizontal();
        slot.along = std::max(0, static_cast<int>(horz ? rect.left : rect.top));
        // The row is chosen by the middle of the bar across the edge. With spans 0 to 26 and 26 to
        // 52, a middle of 30 joins the second row, -5 opens a new first row and 60 a new last one.
        // Before the first layout there are no spans, so a middle of 0 or more opens a new last
        // row.
        const int middle = horz ? rect.CenterPoint().y : rect.CenterPoint().x;
        for (std::size_t i = 0; i < m_rowSpans.size() && i < m_rows.size(); ++i) {
            if (middle >= m_rowSpans[i].first && middle < m_rowSpans[i].second) {
                rowIndex = i;
                newRow = false;
                break;
            }
        }
        if (newRow && middle < 0) rowIndex = 0;
    }
    if (newRow) {
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(rowIndex), Row{});
        m_rowSpans.clear();
    }
    Row& row = m_rows[rowIndex];
    // The row stays sorted by wished place, and a bar with an equal place goes after those already
    // there.
    const auto at = std::find_if(row.begin(), row.end(), [&](const Slot& other) { return other.along > slot.along; });
    row.insert(at, slot);
    // Comes after the insertion because it can move the rows and make the reference to this row
    // invalid.
    DropEmptyRows();
    // Last: a floating frame left empty goes with its site.
    if (previous && previous != this) previous->RemoveControlBar(pBar);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    bool found = false;
    for (Row& row : m_rows) {
        const auto it = std::find_if(row.begin(), row.end(), [pBar](const Slot& slot) { return slot.bar == pBar; });
        if (it == row.end()) continue;
        row.erase(it);
        found = true;
    }
    if (!found) return FALSE;
    // When the bar has just been docked elsewhere, its link already names the new site and must
    // stay.
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    DropEmptyRows();
    // m_bDestroying keeps a bar removed during the site's own destruction from destroying the
    // frame a second time.
    if (m_bFloating && m_rows.empty() && m_hWnd && !m_bDestroying) {
        // The floating frame goes; nothing of this object is used after.
        if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
    }
    return TRUE;
}

void CDockBar::DropEmptyRows() {
    const auto empty = std::remove_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.empty(); });
    if (empty != m_rows.end()) {
        m_rows.erase(empty, m_rows.end());
        m_rowSpans.clear();
    }
}

std::vector<std::vector<CControlBar*>> CDockBar::GetRows() const {
    // The result is a copy, so a caller can go on walking it while bars are docked or removed.
    std::vector<std::vector<CControlBar*>> rows;
    for (const Row& row : m_rows) {
        rows.emplace_back();
        for (const Slot& slot : row) rows.back().push_back(slot.bar);
    }
    return rows;
}

std::vector<CControlBar*> CDockBar::RowOf(const CControlBar* pBar) const {
    for (const auto& row : GetRows()) {
        if (std::find(row.begin(), row.end(), pBar) != row.end()) return row;
    }
    return {};
}

void CDockBar::SetRows(const std::vector<std::vector<Placement>>& rows) {
    std::vector<Row> fresh;
    std::vector<std::pair<CDockBar*, CControlBar*>> moved;
    for (const auto& placements : rows) {
        Row row;
        for (const Placement& placement : placements) {
            CControlBar* bar = placement.bar;
            // Placements without a bar or without a window are skipped, and a row left with none
            // is not added.
            if (!bar || !bar->m_hWnd) continue;
            // The old site is noted before Attach replaces the link; the removal itself waits
            // until this site's rows are complete.
            if (bar->m_pDockBar && bar->m_pDockBar != this) moved.emplace_back(bar->m_pDockBar, bar);
            Attach(bar);
            row.push_back({bar, placement.along});
        }
        if (!row.empty()) fresh.push_back(std::move(row));
    }
    // Bars of this site the rows leave out keep their rows, after them.
    const auto placed = [&fresh](const CControlBar* bar) {
        return std::any_of(fresh.begin(), fresh.end(), [bar](const Row& row) {
            return std::any_of(row.begin(), row.end(), [bar](const Slot& slot) { return slot.bar == bar; });
        });
    };
    // If the site has one bar in its first row and two in its second, and the new rows name just
    // the first of those two, the result is three rows: the named bar, the old first row, then the
    // bar left over from the second.
    std::vector<Row> kept;
    for (const Row& row : m_rows) {
        Row left;
        for (const Slot& slot : row) {
            if (!placed(slot.bar)) left.push_back(slot);
        }
        if (!left.empty()) kept.push_back(std::move(left));
    }
    fresh.insert(fresh.end(), kept.begin(), kept.end());
    m_rows = std::move(fresh);
    m_rowSpans.clear();
    // Last: a floating frame left empty goes with its site.
    for (const auto& [site, bar] : moved) site->RemoveControlBar(bar);
}

CSize CDockBar::BarSize(CControlBar* pBar) const {
    if (m_bFloating) {
        // The length of -1 gives no fixed length, so the mode flags decide the shape: the last
        // used width when floating, the docked shape of the edge otherwise.
        if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) return pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
        return pBar->CalcFixedLayout(FALSE, TRUE);
    }
    const bool horz = Horizontal();
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        return pBar->CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    }
    return pBar->CalcFixedLayout(FALSE, horz);
}

// Stacks the rows from the edge inwards and returns their total thickness. With move false it just
// measures and no window is touched, but the spans are renewed either way. A row of hidden bars
// has no thickness, so its empty span cannot catch a dropped bar.
int CDockBar::Layout(int length, bool move) {
    m_rowSpans.clear();
    int top = 0;
    for (Row& row : m_rows) {
        const int thickness = LayoutRow(row, top, length, move);
        m_rowSpans.emplace_back(top, top + thickness);
        top += thickness;
    }
    return top;
}

// Fixed bars keep their sizes and, as far as the room allows, their
// places; resizable bars share what is left in proportion to their wishes.
int CDockBar::LayoutRow(Row& row, int top, int length, bool move) {
    const bool horz = Horizontal();
    struct Piece {
        Slot* slot;
        int along;
        int across;
        bool shares;
    };
    // Pieces hold the sizes for this pass. The slots' wished places are not changed, so a bar
    // pushed aside in a small frame returns when there is room again.
    std::vector<Piece> pieces;
    int fixedTotal = 0;
    int wishes = 0;
    for (Slot& slot : row) {
        if (!slot.bar->IsVisible()) continue;
        const CSize size = BarSize(slot.bar);
        const bool shares = !m_bFloating && slot.bar->IsKindOf(RUNTIME_CLASS(CExtControlBar));
        const int along = horz ? size.cx : size.cy;
        pieces.push_back({&slot, along, horz ? size.cy : size.cx, shares});
        (shares ? wishes : fixedTotal) += std::max(along, 1);
    }
    if (pieces.empty()) return 0;
    int thickness = 0;
    for (const Piece& piece : pieces) thickness = std::max(thickness, piece.across);
    const int share = std::max(0, length - fixedTotal);
    int shareLeft = share;
    int sharesLeft = static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.shares; }));
    for (Piece& piece : pieces) {
        if (!piece.shares) continue;
        // With 600 of length, 100 of it fixed, and wishes of 100 and 300, the first bar gets 500 *
        // 100 / 400 = 125 and the last takes the remaining 375. Giving the last one the remainder
        // keeps rounding from leaving a gap.
        piece.along = --sharesLeft == 0 ? shareLeft : share * std::max(piece.along, 1) / std::max(wishes, 1);
        shareLeft -= piece.along;
    }
    // Each wish counts as at least 1, so a positive sum means that the row has a resizable bar.
    const bool anyShares = wishes > 0;
    int rest = 0;
    for (const Piece& piece : pieces) rest += piece.along;
    int end = 0;
    for (const Piece& piece : pieces) {
        // Resizable bars fill the row, so there the bars follow one another. Otherwise a bar gets
        // its wished place unless an earlier bar covers it or the bars from here on would not fit.
        // In a length of 300, two bars of 100 wishing 150 and 180 start at 100 and 200.
        int start = anyShares ? end : std::max(end, std::min(piece.slot->along, length - rest));
        start = std::max(start, 0);
        rest -= piece.along;
        // A bar that reaches past the end is cut, down to nothing if it would start beyond it.
        const int along = std::max(0, std::min(piece.along, length - start));
        // A resizable bar is stretched to the thickness of the row; a fixed one keeps its own.
        const int across = piece.shares ? thickness : piece.across;
        if (move) {
            const CRect rect = horz ? CRect(start, top, start + along, top + across)
                                    : CRect(top, start, top + across, start + along);
            AfxRepositionWindow(nullptr, piece.slot->bar->m_hWnd, &rect);
        }
        end = start + along;
    }
    return thickness;
}

// A floating site is as big as its bar.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (m_bFloating) {
        for (const Row& row : m_rows) {
            for (const Slot& slot : row) {
                // The first visible bar alone gives the size of a floating site.
                if (slot.bar->IsVisible()) return BarSize(slot.bar);
            }
        }
        return {0, 0};
    }
    CRect client;
    GetClientRect(&client);
    const int length = bStretch ? plat::kDockStretch : (bHorz ? client.Width() : client.Height());
    // Measures without moving, as the answer is just a size; the bars are placed in OnSizeParent.
    const int thickness = Layout(length, false);
    return bHorz ? CSize(length, thickness) : CSize(thickness, length);
}

// The site takes its strip after placing its bars along the room there is.
LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A floating site takes no strip from the frame.
    if (!layout || m_bFloating) return 0;
    const CRect room(layout->rect);
    const bool horz = Horizontal();
    const int thickness = Layout(horz ? room.Width() : room.Height(), true);
    // Set before the base handler runs. Only the thickness is given: two rows of 26 on a top edge
    // make 0 by 52.
    m_sizeDefault = horz ? CSize(0, thickness) : CSize(thickness, 0);
    return CControlBar::OnSizeParent(wParam, lParam);
}

// The bars go with the site; a floating site's frame is going already.
void CDockBar::OnDestroy() {
    // Set first, so that RemoveControlBar does not start destroying the frame from here on.
    m_bDestroying = true;
    for (const auto& row : GetRows()) {
        for (CControlBar* bar : row) {
            // The bars must not keep a pointer to a site that is going; one already linked to
            // another site is left as it is.
            if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
        }
    }
    m_rows.clear();
    CControlBar::OnDestroy();
}

BOOL CDockBar::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const auto& hook = plat::DockBackgroundHook();
    // The standard background is drawn when no hook is set or when the hook returns false.
    if (!hook || !hook(*pDC, client)) plat::BarLookPainter::DockBackground(pDC->m_hDC, client, Horizontal());
    // Tells Windows that the background is done and needs no further erasing.
    return TRUE;
}
