/*
 * Wraps the Windows date and time picker by turning calls into DTM_ messages. The control speaks
 * SYSTEMTIME, so CTime values pass through SystemTimeOf on the way in and TimeOf on the way out.
 * The CTime overloads end in the SYSTEMTIME ones, which send the messages. No state is kept here;
 * the control has it all.
 */
#include "platform/afx/CDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {

SYSTEMTIME SystemTimeOf(const CTime& time) {
    SYSTEMTIME system;
    system.wYear = static_cast<WORD>(time.GetYear());
    system.wMonth = static_cast<WORD>(time.GetMonth());
    system.wDay = static_cast<WORD>(time.GetDay());
    system.wHour = static_cast<WORD>(time.GetHour());
    system.wMinute = static_cast<WORD>(time.GetMinute());
    system.wSecond = static_cast<WORD>(time.GetSecond());
    return system;
}

CTime TimeOf(const SYSTEMTIME& system) {
    return CTime(system.wYear, system.wMonth, system.wDay, system.wHour, system.wMinute, system.wSecond);
}

}  // namespace

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
    SYSTEMTIME system;
    const DWORD result = GetTime(&system);
    // The buffer counts only after GDT_VALID; on any other answer timeDest keeps its old value.
    if (static_cast<LRESULT>(result) == GDT_VALID) timeDest = TimeOf(system);
    return result;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
    return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
    // The typed null picks the LPSYSTEMTIME overload; a bare nullptr would fit both pointer
    // overloads and not compile.
    if (!pTimeNew) return SetTime(LPSYSTEMTIME());
    return SetTime(*pTimeNew);
}

BOOL CDateTimeCtrl::SetTime(const CTime& timeNew) {
    SYSTEMTIME system = SystemTimeOf(timeNew);
    return SetTime(&system);
}

BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew) {
    const WPARAM flag = static_cast<WPARAM>(pTimeNew ? GDT_VALID : GDT_NONE);
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(pTimeNew)));
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
    // Slot 0 is the minimum, slot 1 the maximum. A null end leaves its slot unfilled and its flag
    // clear, and the flags tell the control which slots to read: a minimum alone sends just
    // GDTR_MIN.
    SYSTEMTIME range[2];
    WPARAM which = 0;
    if (pMinRange) {
        range[0] = SystemTimeOf(*pMinRange);
        which |= GDTR_MIN;
    }
    if (pMaxRange) {
        range[1] = SystemTimeOf(*pMaxRange);
        which |= GDTR_MAX;
    }
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, which, reinterpret_cast<LPARAM>(range)));
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const {
    SYSTEMTIME range[2];
    const auto which = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
    // An end without a limit leaves the caller's value untouched, so callers must look at the
    // returned flags first. Either pointer may be null.
    if (pMinRange && (which & GDTR_MIN)) *pMinRange = TimeOf(range[0]);
    if (pMaxRange && (which & GDTR_MAX)) *pMaxRange = TimeOf(range[1]);
    return which;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
    return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat)));
}

CWnd* CDateTimeCtrl::GetMonthCalCtrl() const {
    const HWND calendar(static_cast<DWORD>(SendMessage(DTM_GETMONTHCAL)));
    return calendar ? CWnd::FromHandle(calendar) : nullptr;
}
