#pragma once
// A stock object selected into a DC for the scope, with a text colour
// (kKeepTextColor: the DC's stays); both are put back at the end.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CDC;

class CStockObjectSelector {
public:
    static constexpr COLORREF kKeepTextColor = 0xFF000000;

    CStockObjectSelector(CDC& dc, int stockObject, COLORREF textColor = kKeepTextColor);
    ~CStockObjectSelector();
    CStockObjectSelector(const CStockObjectSelector&) = delete;
    CStockObjectSelector& operator=(const CStockObjectSelector&) = delete;

private:
    CDC& m_dc;
    HGDIOBJ m_hOld;
    COLORREF m_oldTextColor = kKeepTextColor;
};
