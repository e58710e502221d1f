#pragma once
// "选择日期": a date picker over 1978-01-01 to 2038-01-01 showing
// "yyyy-MM-dd dddd". The history window makes it by class name to pick
// the day it shows.

#include "platform/afx/CDateTimeCtrl.h"
#include "views/HistoryDateChoice.h"
#include "widgets/CZelBaseDialog.h"

class CDlgHisBuySellSetDate : public CZelBaseDialog, public HistoryDateChoice {
    DECLARE_DYNCREATE(CDlgHisBuySellSetDate)
public:
    static constexpr UINT IDD = 10109;
    static constexpr UINT kDatePicker = 10268;

    CDlgHisBuySellSetDate();

    // YYYYMMDD; 0 leaves the picker on today.
    void SetChosenDate(int date) override { m_nDate = date; }
    int GetChosenDate() const override { return m_nDate; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The picked day becomes the chosen date.
    void OnOK() override;

private:
    CDateTimeCtrl m_picker;
    int m_nDate = 0;
};
