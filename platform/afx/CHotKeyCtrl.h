#pragma once
// A hot key control ("msctls_hotkey32" class). Its members only send the
// control its messages.

#include "platform/afx/CWnd.h"
#include "platform/controls/HotKeyConstants.h"

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    CHotKeyCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // wModifiers: HOTKEYF_ flags.
    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers);
    // MAKEWORD(virtual key, HOTKEYF_ flags).
    DWORD GetHotKey() const;
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const;
    // wInvalidComb: HKCOMB_ combinations refused; wModifiers: what replaces them.
    void SetRules(WORD wInvalidComb, WORD wModifiers);
};
