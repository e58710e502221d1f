#pragma once
// "期货计算器" (dialog 10186): margins, fees, net profit and the
// break-even, minimum-profit and maximum-stop prices of one futures trade
// of a contract kind from "FuturesCalc.ini" (FuturesSettings, read when
// the dialog is made and written when it goes). "修改" edits the kinds in
// "费率设置".

#include <memory>

#include "platform/afx/CComboBox.h"
#include "tools/calculators/FuturesFigures.h"
#include "widgets/CZelBaseDialog.h"

class FuturesSettings;

class CDlgFuturesCalc : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgFuturesCalc)
public:
    static constexpr UINT IDD = 10186;

    CDlgFuturesCalc();
    ~CDlgFuturesCalc() override;

    FuturesSettings& Settings() { return *m_settings; }

    FuturesTrade m_trade;
    FuturesFigures m_figures;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "计算(&S)".
    void OnOK() override;

    void OnClear();
    void OnEditKinds();
    void OnKindChange();
    void OnLong();
    void OnShort();
    void OnT0();

    DECLARE_MESSAGE_MAP()

private:
    void FillKinds();
    // The figures of the selected kind with the inputs last read, shown.
    void Compute();

    std::unique_ptr<FuturesSettings> m_settings;
    CComboBox m_kinds;
};
