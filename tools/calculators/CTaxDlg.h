#pragma once
// "税率(买入卖出税率和)修改" (dialog 129): the floating-profit calculator's
// tax rate, per mille of both trades.

#include "widgets/CZelBaseDialog.h"

class CTaxDlg : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 129;

    explicit CTaxDlg(CWnd* pParent);

    float m_rate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
