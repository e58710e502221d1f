#pragma once
// The one-line input "输入" (dialog 10096): a prompt, an edit and OK and
// Cancel. OK refuses a text that is not all digits when the style has
// 0x2000 ("请输入数字"), an empty text ("不允许空字符串") and a text equal
// to one of the names given ("该命名已经存在，请重新输入"); the dialog then
// stays open.

#include <vector>

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgPublicInput : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10096;
    // The style flag that asks for digits only.
    static constexpr DWORD kDigitsOnly = 0x2000;

    explicit CDlgPublicInput(CWnd* pParent);

    // Takes each argument given (not null), runs the dialog and leaves the
    // text entered in m_strText. dwStyle is added to the edit's extended
    // style; pNames (kept, not owned) lists the names already used.
    INT_PTR DoInput(LPCTSTR caption, LPCTSTR prompt, LPCTSTR text, const std::vector<CString>* pNames, DWORD dwStyle);

    CString m_strCaption;
    CString m_strPrompt;
    DWORD m_dwStyle = 0;
    CString m_strText;
    const std::vector<CString>* m_pNames = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
