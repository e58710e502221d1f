#pragma once
// "分隔符属性": the width, colour, height and shading of a horizontal
// rule of the HTML editor.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CHyperHrProperties : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 30870;
    static constexpr int IDC_FORMAT = 1010;
    static constexpr int IDC_WIDTH = 1012;
    static constexpr int IDC_SIZE = 1013;
    static constexpr int IDC_COLOR = 1014;
    // The format choices.
    static constexpr int kShaded = 0;
    static constexpr int kNotShaded = 1;

    explicit CHyperHrProperties(CWnd* pParent);

    CString m_strWidth;
    CString m_strColor;
    CString m_strSize;
    int m_nFormat = kShaded;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
