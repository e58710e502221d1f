#pragma once
// The user agreement (dialog 9972): its text under its title in a rich
// edit that breaks lines between words, accepted with "同意". In read-only mode, for an agreement accepted before, the
// dialog only shows it and has a "关闭" button.

#include "platform/afx/CRichEditCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgAgreement : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 9972;

    explicit CDlgAgreement(CWnd* pParent = nullptr);

    // A title or body given replaces the one kept; then the modal run.
    // IDOK when "同意" was pressed, else IDCANCEL.
    int ShowAgreement(LPCTSTR title, LPCTSTR body);

    CString m_strTitle;
    CString m_strBody;
    BYTE m_bReadOnly = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CRichEditCtrl m_text;
};
