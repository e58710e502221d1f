#pragma once
// "预警设置": the alarm conditions page and the stock page over one alarm
// data, modal. OK takes nothing until every threshold whose test is on is
// a number; then it applies the stocks, renews the page frame's alarm
// requests (for the stocks now listed) and saves the conditions and the
// file. The stock page shows
// first.

#include "tools/alarms/CHQAlarmSetPageCon.h"
#include "tools/alarms/CHQAlarmSetPageStock.h"
#include "widgets/CKxPropertySheetBase.h"

class CHqAlarmData;

class CHQAlarmSetSheet : public CKxPropertySheetBase {
public:
    CHQAlarmSetSheet(LPCTSTR caption, CWnd* parent, UINT startPage, CHqAlarmData* data);

    CHQAlarmSetPageCon& Conditions() { return m_conditions; }
    CHQAlarmSetPageStock& StockPage() { return m_stocks; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CHqAlarmData* m_data;
    CHQAlarmSetPageStock m_stocks;
    CHQAlarmSetPageCon m_conditions;
};
