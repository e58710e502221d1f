#pragma once
// "江恩正方参数设置" (template 10144): the Gann square's start price, step,
// cell count, algorithm, layout and the "显示编号" check box, read back into
// the square's record on OK after each number text was checked.

#include "chart/special/GannParams.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CComboBox.h"
#include "widgets/CZelBaseDialog.h"

class CDlgGannSquareParam : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgGannSquareParam)
public:
    static constexpr UINT IDD = 10144;

    // Without a record OK does nothing.
    CDlgGannSquareParam(CWnd* parent, GannSquareParams* record);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    GannSquareParams* m_pRecord;
    CComboBox m_step;
    CComboBox m_cellCount;
    CComboBox m_algorithm;
    CComboBox m_layout;
    CButton m_showNumbers;
};
