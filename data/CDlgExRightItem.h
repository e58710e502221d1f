#pragma once
// "除权数据": one ex-rights record of a stock, added (mode 1) or changed
// (mode 2; its date then stays). Values per ten shares, the rights price
// as it is.

#include "comm/ExRightsData.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "widgets/CZelBaseDialog.h"

class CDlgExRightItem : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 195;
    static constexpr UINT kDatePicker = 10084;
    static constexpr UINT kBonusEdit = 1211;
    static constexpr UINT kRightsEdit = 1212;
    static constexpr UINT kRightsPriceEdit = 1213;
    static constexpr UINT kDividendEdit = 1216;
    static constexpr int kAddMode = 1;
    static constexpr int kModifyMode = 2;

    CDlgExRightItem(int mode, const ExRightsRecord& record, CWnd* parent);

    // The record shown; after OK the record entered, its date 0 when
    // every value is 0.
    ExRightsRecord m_record;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_nMode;
    CDateTimeCtrl m_datePicker;
};
