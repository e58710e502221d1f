/*
 * Lays out, paints and serves a docked tool bar that may be shorter than its buttons. The size
 * calculation decides whether a chevron is needed, keeps the answer in m_bChevron and takes a
 * strip off the end of the client area. Painting, hit testing and the list of hidden buttons read
 * that flag, so they are right only once the window's frame has been computed. A click in the
 * strip builds a menu of the hidden buttons and the frame's bars, and the chosen command goes to
 * the docking frame.
 */
#include "platform/afx/CExtToolControlBar.h"

#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/SubStringApi.h"
#include "platform/afx/detail/BarLookMenu.h"
#include "platform/afx/detail/BarsMenu.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/CDC.h"
#include "platform/win/MessageApi.h"

IMPLEMENT_DYNAMIC(CExtToolControlBar, CToolBar)

BEGIN_MESSAGE_MAP(CExtToolControlBar, CToolBar)
    ON_WM_NCCALCSIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace plat {
namespace {

// A button's name in the chevron's menu: its tip, else its prompt.
CString ButtonName(UINT command) {
    // "Open a file\nOpen" gives "Open"; "Open a file" alone gives the whole prompt, and a command
    // without a string gives an empty name.
    CString strings;
    CString name;
    if (!StringTable::Load(command, strings)) return name;
    AfxExtractSubString(name, strings, 1, '\n');
    if (name.IsEmpty()) AfxExtractSubString(name, strings, 0, '\n');
    return name;
}

}  // namespace
}  // namespace plat

BOOL CExtToolControlBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    // The bar paints the face the buttons lie on.
    return CToolBar::CreateEx(pParentWnd, dwCtrlStyle | TBSTYLE_TRANSPARENT, dwStyle, rcBorders, nID);
}

int CExtToolControlBar::FullLength() const {
    // The layout call is not const, hence the cast. FALSE asks for the size the buttons themselves
    // need, not one stretched to the row.
    const CSize full = const_cast<CExtToolControlBar*>(this)->CToolBar::CalcFixedLayout(FALSE, IsHorz());
    return IsHorz() ? full.cx : full.cy;
}

BOOL CExtToolControlBar::HasChevron() const { return m_bChevron; }

// A docked bar shorter than its buttons keeps room for the chevron at its
// end.
void CExtToolControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    // Copied before the base class turns rgrc[0] into the client rectangle, since the strip is
    // placed by the outer edges.
    const RECT window = lpncsp->rgrc[0];
    const bool horz = IsHorz() != FALSE;
    const int length = horz ? window.right - window.left : window.bottom - window.top;
    // With buttons 300 pixels long, a docked window of 299 gets the chevron and one of 300 does
    // not.
    m_bChevron = !IsFloating() && m_pDockBar && length < FullLength();
    CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    if (!m_bChevron) return;
    RECT& client = lpncsp->rgrc[0];
    if (horz) {
        // Measured from the window's edge, so the strip takes in the border at that end. The max
        // keeps the client from a negative width when the bar is shorter than the strip.
        client.right = std::max(client.left, window.right - plat::BarLookPainter::kChevronSize);
    } else {
        client.bottom = std::max(client.top, window.bottom - plat::BarLookPainter::kChevronSize);
    }
}

CRect CExtToolControlBar::GetChevronRect() const {
    // An empty rectangle contains no point, so OnLButtonDown needs no test of its own for a bar
    // without a chevron.
    if (!m_bChevron) return CRect();
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    // This has to be the same strip that OnNcCalcSize cuts off and DrawBorders paints, or clicks
    // would miss the picture.
    CRect chevron = window;
    if (IsHorz()) {
        chevron.left = chevron.right - plat::BarLookPainter::kChevronSize;
    } else {
        chevron.top = chevron.bottom - plat::BarLookPainter::kChevronSize;
    }
    return chevron;
}

std::vector<int> CExtToolControlBar::GetHiddenButtons() const {
    std::vector<int> hidden;
    if (!m_bChevron) return hidden;
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < GetCount(); ++i) {
        CRect item;
        if ((GetButtonStyle(i) & TBBS_SEPARATOR) ||
            !SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) {
            continue;
        }
        // A button cut off in part counts as hidden: with the client ending at 200, one ending at
        // 200 shows and one ending at 201 goes into the menu.
        if (IsHorz() ? item.right > client.right : item.bottom > client.bottom) hidden.push_back(i);
    }
    return hidden;
}

// The toolkit's face over the whole bar, then the chevron.
void CExtToolControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    plat::BarLookPainter::BarBackground(pDC->m_hDC, rect, IsHorz() != FALSE);
    if (!m_bChevron) return;
    CRect chevron = rect;
    if (IsHorz()) {
        chevron.left = chevron.right - plat::BarLookPainter::kChevronSize;
    } else {
        chevron.top = chevron.bottom - plat::BarLookPainter::kChevronSize;
    }
    plat::BarLookPainter::Chevron(pDC->m_hDC, chevron, IsHorz() != FALSE, 0);
}

// The face as in the border, so the shading runs on under the buttons
// (the transparent control asks for it before it draws them).
BOOL CExtToolControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    plat::BarLookPainter::BarBackground(pDC->m_hDC, window, IsHorz() != FALSE);
    return TRUE;
}

void CExtToolControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (GetChevronRect().PtInRect(point)) {
        ShowChevronMenu();
        return;
    }
    CToolBar::OnLButtonDown(nFlags, point);
}

void CExtToolControlBar::ShowChevronMenu() {
    CFrameWnd* frame = GetDockingFrame();
    if (!frame) return;
    plat::detail::BarLookMenu menu;
    menu.CreatePopupMenu();
    const std::vector<int> hidden = GetHiddenButtons();
    for (const int index : hidden) {
        const UINT command = GetItemID(index);
        const bool enabled = (GetButtonStyle(index) & TBBS_DISABLED) == 0;
        // The item's id is the button's command, so the result of Track can be delivered as it is.
        menu.AppendMenu(MF_STRING | (enabled ? 0 : MF_GRAYED), command, plat::ButtonName(command));
    }
    if (!hidden.empty()) menu.AppendMenu(MF_SEPARATOR);
    const plat::detail::BarsMenu bars(*frame);
    bars.AppendTo(menu);
    CRect chevron = GetChevronRect();
    ClientToScreen(&chevron);
    const UINT chosen = menu.Track(this, CPoint(chevron.left, chevron.bottom));
    // Zero means the menu was closed without a choice. The bar list is asked first, and only an id
    // it does not take is sent as a command.
    if (chosen == 0 || bars.Choose(chosen)) return;
    CExtControlBar::DeliverCommand(frame->m_hWnd, chosen, plat::ButtonName(chosen));
}
