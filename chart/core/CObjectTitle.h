#pragma once
// The part of a chart object that holds its display name.

#include "platform/base/CString.h"

class CObjectTitle {
public:
    CObjectTitle() = default;
    CObjectTitle(const CObjectTitle&) = delete;
    CObjectTitle& operator=(const CObjectTitle&) = delete;
    virtual ~CObjectTitle() = default;

    // A null text changes nothing.
    virtual void SetTitle(LPCTSTR text);
    virtual CString GetTitle() const { return m_strTitle; }

protected:
    CString m_strTitle;
};
