#pragma once
// The one-line name entry "输入" (dialog 10282): after OK the name typed.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CNewTabDlg : public CZelBaseDialog {
    DECLARE_DYNAMIC(CNewTabDlg)
public:
    static constexpr UINT IDD = 10282;
    static constexpr int kNameEdit = 10419;

    explicit CNewTabDlg(CWnd* pParent);

    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
