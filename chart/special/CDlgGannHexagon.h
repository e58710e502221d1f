#pragma once
// "江恩六角参数设置" (template 10146): the Gann hexagon's date, start price
// and coefficient, read back into the hexagon's record on OK after both
// number texts were checked.

#include "chart/special/GannParams.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "widgets/CZelBaseDialog.h"

class CDlgGannHexagon : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgGannHexagon)
public:
    static constexpr UINT IDD = 10146;

    // Without a record OK does nothing.
    CDlgGannHexagon(CWnd* parent, GannHexagonParams* record);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    GannHexagonParams* m_pRecord;
    CDateTimeCtrl m_date;
    CComboBox m_coefficient;
};
