/*
 * Runs the editing of one grid cell, from the first key to the report of the result. The
 * constructor creates the edit, takes the focus and replays the starting key; key handlers later
 * call EndEdit, which stores the key and moves the focus to the parent. The loss of focus is the
 * single way out: OnKillFocus sends the text and the stored key to the owner, then posts WM_CLOSE,
 * after which PostNcDestroy frees the object.
 */
#include "widgets/CGridInPlaceEdit.h"

#include <algorithm>

#include "platform/afx/CClientDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "widgets/GridEditNotify.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CZelEdit)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr int kGrowSlack = 5;

// Relies on the arrow codes being consecutive: left, up, right, down are 37 to 40.
bool IsMovingKey(UINT key) {
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
}

}  // namespace

CGridInPlaceEdit::CGridInPlaceEdit(CWnd* pParent, const RECT& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                                   CString strInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_strInitText(strInitText), m_bExitOnArrows(nFirstChar != kMouseStart) {
    if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParent, nID)) return;
    SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT));
    SetWindowText(strInitText);
    SetFocus();
    ApplyFirstKey(nFirstChar);
}

CGridInPlaceEdit::~CGridInPlaceEdit() = default;

// A typed letter replaces the old text because everything is selected before it arrives as
// WM_CHAR. Backspace instead starts with the caret at the end, so "120" becomes "12". Codes 32 to
// 40 only select.
void CGridInPlaceEdit::ApplyFirstKey(UINT nFirstChar) {
    const int end = GetWindowTextLength();
    if (nFirstChar == kMouseStart || nFirstChar == VK_RETURN || nFirstChar == VK_BACK) {
        SetSel(end, end);
    } else {
        SetSel(0, -1);
    }
    SendMessage(EM_SCROLLCARET);
    const bool types = nFirstChar == VK_BACK || (nFirstChar != kMouseStart && nFirstChar != VK_RETURN &&
                                                  (nFirstChar < VK_SPACE || nFirstChar > VK_DOWN));
    if (types) SendMessage(WM_CHAR, nFirstChar);
}

BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd != m_hWnd) return CZelEdit::PreTranslateMessage(pMsg);
    // Dispatched here and reported as handled, so accelerators and dialog navigation don't take
    // keys such as Tab or Enter from the edit.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        TranslateMessage(pMsg);
        DispatchMessage(pMsg);
        return TRUE;
    }
    return pMsg->message == WM_SYSCHAR ? TRUE : CZelEdit::PreTranslateMessage(pMsg);
}

void CGridInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsMovingKey(nChar) && (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0)) {
        EndEdit(nChar);
        return;
    }
    if (nChar == VK_ESCAPE) {
        // The text goes back first, because EndEdit makes OnKillFocus read it at once.
        SetWindowText(m_strInitText);
        EndEdit(nChar);
        return;
    }
    CZelEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridInPlaceEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE) {
        EndEdit(nChar);
        return;
    }
    CZelEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGridInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE) return;
    CZelEdit::OnChar(nChar, nRepCnt, nFlags);
    GrowToText();
}

void CGridInPlaceEdit::EndEdit(UINT nKey) {
    // Stored before SetFocus, which runs OnKillFocus before it returns.
    m_nLastChar = nKey;
    if (CWnd* parent = GetParent(); parent && GetFocus() == this) parent->SetFocus();
}

void CGridInPlaceEdit::GrowToText() {
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* font = WindowFont(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // With 60 client pixels and a text of 70, 75 are wanted and the right edge moves by 15, but
    // not beyond the parent's client area.
    const int wanted = dc.GetTextExtent(text).cx + kGrowSlack;
    if (old) dc.SelectObject(old);
    CRect client;
    GetClientRect(&client);
    CWnd* parent = GetParent();
    if (client.Width() >= wanted || !parent) return;
    CRect window;
    GetWindowRect(&window);
    parent->ScreenToClient(&window);
    CRect room;
    parent->GetClientRect(&room);
    window.right = std::min<LONG>(window.right + wanted - client.Width(), room.right);
    MoveWindow(&window);
}

void CGridInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
    CZelEdit::OnKillFocus(pNewWnd);
    if (m_bNotified) return;
    // Set before the owner is told, since its handler may move the focus and bring this method in
    // again.
    m_bNotified = TRUE;
    GridEditNotify notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = kGridEndLabelEdit;
    notify.item.row = m_nRow;
    notify.item.col = m_nColumn;
    notify.item.mask = 5;
    GetWindowText(notify.item.strText);
    notify.item.lParam = static_cast<LPARAM>(m_nLastChar);
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    if (owner) {
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
    }
    // Posted, not sent, so the object outlives the focus change still in progress.
    PostMessage(WM_CLOSE);
}

// The object must therefore come from new.
void CGridInPlaceEdit::PostNcDestroy() { delete this; }
