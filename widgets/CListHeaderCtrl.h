#pragma once
// The header that CListCtrlEx puts over its list: a plain header control
// that keeps one value its list gives it.

#include "platform/afx/CHeaderCtrl.h"

class CListHeaderCtrl : public CHeaderCtrl {
public:
    explicit CListHeaderCtrl(int nValue) : m_nValue(nValue) {}

    int GetValue() const { return m_nValue; }

private:
    int m_nValue;
};
