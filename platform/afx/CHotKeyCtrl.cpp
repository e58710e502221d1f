/*
 * Wraps the hot key control, whose key and modifiers travel in one word: SetHotKey packs them and
 * the two-argument GetHotKey unpacks them.
 */
#include "platform/afx/CHotKeyCtrl.h"

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

BOOL CHotKeyCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(HOTKEY_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CHotKeyCtrl::SetHotKey(WORD wVirtualKeyCode, WORD wModifiers) {
    // Key in the low byte, flags in the high: 0x41 with HOTKEYF_CONTROL (0x02) gives 0x0241.
    SendMessage(HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(wVirtualKeyCode), static_cast<BYTE>(wModifiers)));
}

DWORD CHotKeyCtrl::GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }

void CHotKeyCtrl::GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const {
    const DWORD hotKey = GetHotKey();
    wVirtualKeyCode = LOBYTE(hotKey);
    wModifiers = HIBYTE(hotKey);
}

void CHotKeyCtrl::SetRules(WORD wInvalidComb, WORD wModifiers) {
    SendMessage(HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0));
}
