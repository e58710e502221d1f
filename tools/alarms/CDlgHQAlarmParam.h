#pragma once
// "修改绝对预警条件" (dialog 10066): the upper and lower break prices of one
// alarm stock. OK writes both into the item once both are plain
// non-negative numbers; otherwise it says which is wrong and stays.

#include "widgets/CZelBaseDialog.h"

struct AlarmStockItem;

class CDlgHQAlarmParam : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10066;

    CDlgHQAlarmParam(CWnd* pParent, AlarmStockItem* item);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The price of the edit, or none after its message.
    bool ReadPrice(int id, const char* invalid, const char* negative, double& price);

    AlarmStockItem* m_item;
};
