/*
 * Draws a flat button with a pointer highlight and, for certain menu ids, opens a menu on the
 * press instead of acting as a push button. OnMouseMove and OnMouseLeave keep m_bInside, which
 * DrawItem turns into colours and a lifted caption. OnLButtonDown looks up the active page frame,
 * which must also be a CXPMenuHost to fill the menu. The indicator menu's choice is handled here
 * and sent on as a formula, while the instrument menu's choice goes to the frame as an ordinary
 * command.
 */
#include "widgets/CXPButton.h"

#include <vector>

#include "formula/PublicFormulaObjects.h"
#include "foundation/TextSplit.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "widgets/CMemDC.h"
#include "widgets/CXPMenu.h"
#include "widgets/CXPMenuHost.h"
#include "widgets/CZelMenu.h"
#include "widgets/ColorTransformApi.h"

BEGIN_MESSAGE_MAP(CXPButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kFormulaHandOver = 0x1002;
constexpr int kIndicatorFormulaKind = 1;
constexpr COLORREF kCaptionShadow = RGB(180, 180, 180);
constexpr COLORREF kPressedText = RGB(240, 240, 240);

struct XPButtonLook {
    COLORREF pen;
    COLORREF brush;
    COLORREF text;
};

// The order of the tests is the order of precedence: disabled, pressed, under the pointer, at
// rest. Disabled and resting buttons use the same colour for pen and brush, so their border cannot
// be seen.
XPButtonLook LookOfXPButton(UINT state, bool inside) {
    const COLORREF face = HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    if (state & ODS_DISABLED) return {face, face, GetSysColor(COLOR_GRAYTEXT)};
    if (state & ODS_SELECTED) return {highlight, HLSTransform(highlight, 50, -50), kPressedText};
    if (inside) return {highlight, HLSTransform(highlight, 80, -66), RGB(0, 0, 0)};
    return {face, face, GetSysColor(COLOR_BTNTEXT)};
}

// The position of the item with the command in the menu (its count when
// none has it).
UINT PositionOf(CMenu& menu, UINT command) {
    const UINT count = menu.GetMenuItemCount();
    UINT position = 0;
    while (position < count && menu.GetMenuItemID(static_cast<int>(position)) != command) ++position;
    return position;
}

}  // namespace

// A main window that is missing or is no MDI frame makes the cast null, which gives null here too.
CFrameWnd* GetActivePageFrame() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return main ? main->MDIGetActive() : nullptr;
}

CXPButton::CXPButton(int nMenuId) : m_nMenuId(nMenuId) {}

// The window is destroyed while the object is still a CXPButton, so messages sent during the
// destruction still reach this class's handlers.
CXPButton::~CXPButton() { DestroyWindow(); }

void CXPButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    // The button type is a number within BS_TYPEMASK, not a single flag, so the old type is
    // cleared before BS_OWNERDRAW is put in. Without that style DrawItem would not be called.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    m_bInside = FALSE;
}

void CXPButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    // Only the first move after entering repaints and asks for WM_MOUSELEAVE. That request is used
    // up by one leave message, and OnMouseLeave clears the flag so that the next entry asks again.
    if (m_bInside) return;
    m_bInside = TRUE;
    Invalidate();
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
}

void CXPButton::OnMouseLeave() {
    m_bInside = FALSE;
    Invalidate();
}

// For the menu ids the base handler is not called, so the press starts no push-button click.
// Without an active page frame the press does nothing.
void CXPButton::OnLButtonDown(UINT nFlags, CPoint point) {
    const bool indicators = m_nMenuId >= kFirstIndicatorMenu && m_nMenuId <= kLastIndicatorMenu;
    if (!indicators && m_nMenuId != kInstrumentMenu) {
        CButton::OnLButtonDown(nFlags, point);
        return;
    }
    CFrameWnd* frame = GetActivePageFrame();
    if (!frame) return;
    if (indicators) {
        DropIndicatorMenu(frame);
    } else {
        DropInstrumentMenu(frame);
    }
}

void CXPButton::DropIndicatorMenu(CFrameWnd* pFrame) {
    auto* host = dynamic_cast<CXPMenuHost*>(pFrame);
    CZelMenu menu;
    if (!host || !menu.CreatePopupMenu()) return;
    host->FillIndicatorMenu(&menu, static_cast<UINT>(m_nMenuId));
    // Has to run before the menu is tracked: it makes the items owner-drawn and stores the texts
    // and sizes that measuring and drawing rely on.
    CXPMenu::OnInitMenuPopup(pFrame, &menu, TRUE, FALSE);
    const auto chosen =
        static_cast<UINT>(TrackAtLowerLeft(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pFrame));
    if (chosen == 0) return;
    std::vector<CString> parts;
    // The formula's name is the part after the tab in the item's text. The items are owner-drawn
    // by now, so the text comes from the copy CXPMenu keeps. An item with no tab ends the call.
    if (SplitString(CXPMenu::GetItemText(&menu, PositionOf(menu, chosen)), "\t", parts) < 2) return;
    if (CExpression* formula = GetPublicFormulaObjects().FindFormula(parts[1], kIndicatorFormulaKind)) {
        pFrame->SendMessage(g_msgCompileDragData, kFormulaHandOver, reinterpret_cast<LPARAM>(formula));
    }
}

void CXPButton::DropInstrumentMenu(CFrameWnd* pFrame) {
    auto* host = dynamic_cast<CXPMenuHost*>(pFrame);
    CZelMenu menu;
    if (!host || !menu.CreatePopupMenu()) return;
    host->FillMarketMenu(&menu);
    // Without TPM_RETURNCMD the chosen command is sent to pFrame as WM_COMMAND, so there is
    // nothing to handle here.
    TrackAtLowerLeft(menu, TPM_RIGHTBUTTON, pFrame);
}

BOOL CXPButton::TrackAtLowerLeft(CMenu& menu, UINT nFlags, CWnd* pOwner) {
    CRect button;
    GetWindowRect(&button);
    return menu.TrackPopupMenu(nFlags, button.left, button.bottom, pOwner);
}

void CXPButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect item(lpDrawItemStruct->rcItem);
    CMemDC dc(target, &item);
    const XPButtonLook look = LookOfXPButton(lpDrawItemStruct->itemState, m_bInside);
    CPen pen(PS_SOLID, 1, look.pen);
    CBrush brush(look.brush);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.Rectangle(&item);
    dc.SetBkMode(TRANSPARENT);
    CString caption;
    GetWindowText(caption);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect area(item);
    // The shadow is drawn one pixel down and right and the caption one pixel up and left, which
    // puts them two pixels apart. The shadow goes first so that the caption covers it.
    if (m_bInside && !(lpDrawItemStruct->itemState & ODS_DISABLED)) {
        area.OffsetRect(1, 1);
        dc.SetTextColor(kCaptionShadow);
        dc.DrawText(caption, &area, kFormat);
        area = item;
        area.OffsetRect(-1, -1);
    }
    dc.SetTextColor(look.text);
    dc.DrawText(caption, &area, kFormat);
    // The pen and brush are destroyed before dc, as they were declared after it, so they must be
    // out of the DC by the end of the function.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}
