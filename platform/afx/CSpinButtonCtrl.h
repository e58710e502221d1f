#pragma once
// An up-down control ("msctls_updown32" class). Its members only send the
// control its messages.

#include "platform/afx/CWnd.h"
#include "platform/controls/UpDownConstants.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    // The previous base; 0 for a base other than 10 or 16.
    int SetBase(int nBase);
    UINT GetBase() const;
    // The previous buddy.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // The previous position.
    int SetPos(int nPos);
    // The position in the low word; the high word is not 0 when the
    // buddy's text is no number of the range.
    int GetPos() const;
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& lower, int& upper) const;
};
