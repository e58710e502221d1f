/*
 * Ends an in-place text edit by one path: Enter, Esc and loss of focus all lead to FinishEdit,
 * which gives the text to the owner and hides the window. Visibility doubles as the "still
 * editing" state, so the text is handed over once per showing.
 */
#include "chart/lines/CDrawLEdit.h"

#include "chart/lines/CDrawLineText.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CDrawLEdit, CEdit)

BEGIN_MESSAGE_MAP(CDrawLEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr UINT kEditEnterChar = 13;
constexpr UINT kEditEscapeChar = 27;

// A held modifier (the key state's high bit; the low bit only toggles).
bool IsEditOwnKey(WPARAM key) {
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || ::GetKeyState(VK_CONTROL) < 0 ||
           ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_TAB) < 0;
}

}  // namespace

BOOL CDrawLEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || !IsEditOwnKey(pMsg->wParam)) return CEdit::PreTranslateMessage(pMsg);
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    // TRUE marks the message as handled; it was dispatched just above and would otherwise be
    // processed twice.
    return TRUE;
}

void CDrawLEdit::FinishEdit() {
    // Setting the focus to the parent below raises OnKillFocus, which calls this again; the edit
    // is hidden by then, so the nested call stops here.
    if (!IsWindowVisible()) return;
    CString text;
    GetWindowText(text);
    if (m_pOwner != nullptr) {
        m_pOwner->EndEdit(text, GetParent());
        m_pOwner->AfterEdit();
    }
    // Read before hiding, which can itself move the focus. If the focus has already gone
    // elsewhere, the parent does not pull it back.
    const bool focused = ::GetFocus() == m_hWnd;
    ShowWindow(SW_HIDE);
    // The chart takes the keys again.
    if (focused && GetParent() != nullptr) GetParent()->SetFocus();
}

void CDrawLEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    FinishEdit();
}

void CDrawLEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == kEditEnterChar || nChar == kEditEscapeChar) FinishEdit();
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}
