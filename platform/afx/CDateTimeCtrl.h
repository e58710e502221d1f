#pragma once
// A date and time picker ("SysDateTimePick32" class). Its members only
// send the control its messages; times go in and out as CTime (local
// time) or SYSTEMTIME.

#include "platform/afx/CWnd.h"
#include "platform/controls/DateTimeConstants.h"
#include "platform/core/CTime.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // GDT_VALID with the time, or GDT_NONE (the time left as it was).
    DWORD GetTime(CTime& timeDest) const;
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    // A null time leaves the picker without one (DTS_SHOWNONE).
    BOOL SetTime(const CTime* pTimeNew);
    BOOL SetTime(const CTime& timeNew);
    BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
    // Null ends are open; the answer has GDTR_MIN and GDTR_MAX for the set ends.
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
    DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
    BOOL SetFormat(LPCTSTR pstrFormat);
    // The dropped calendar, null while none shows.
    CWnd* GetMonthCalCtrl() const;
};
