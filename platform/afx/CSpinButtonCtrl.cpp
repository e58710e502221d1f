/*
 * Create makes an up-down common control, and the other methods pass their arguments on as UDM_
 * messages and convert the answers. The range, base, position and buddy are held by the control,
 * not by the object.
 */
#include "platform/afx/CSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel) {
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}

UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const {
    return static_cast<UINT>(SendMessage(UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}

int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase))); }

UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    // A null pWndBuddy is sent as a null handle. The answer is a handle too, and becomes a CWnd
    // only if it is not null.
    const HWND buddy = pWndBuddy ? pWndBuddy->GetSafeHwnd() : HWND();
    const HWND previous(static_cast<DWORD>(SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(buddy.value))));
    return previous ? CWnd::FromHandle(previous) : nullptr;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    const HWND buddy(static_cast<DWORD>(SendMessage(UDM_GETBUDDY)));
    return buddy ? CWnd::FromHandle(buddy) : nullptr;
}

int CSpinButtonCtrl::SetPos(int nPos) {
    // The position travels as 16 bits in the low word: -5 goes out as 0xFFFB.
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0)));
}

int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
    // The upper end belongs in the low word and the lower end in the high word: 0 to 100 is sent
    // as 0x00000064.
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    // The 32-bit message is used for reading, so that a range set by SetRange32 comes back whole.
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
