#pragma once
// The HTML editor's paragraph properties ("段落属性"): spacing, indents,
// line height, letter spacing and alignment of the paragraph at the
// cursor. The editor fills the texts (style values as it reads them) and
// the alignment, runs the dialog and, after OK, writes them back. The
// narrow list beside the line height offers its usual values; a choice
// goes into the line height edit and the list is left without one.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelEdit.h"

class CHyperParagraphProp : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10278;
    static constexpr int IDC_SPACE_BEFORE = 10419;
    static constexpr int IDC_SPACE_AFTER = 10420;
    static constexpr int IDC_LEFT_INDENT = 10421;
    static constexpr int IDC_RIGHT_INDENT = 10422;
    static constexpr int IDC_ALIGNMENT = 10042;
    static constexpr int IDC_TEXT_INDENT = 10040;
    static constexpr int IDC_LETTER_SPACING = 10041;
    static constexpr int IDC_LINE_HEIGHT = 10044;
    static constexpr int IDC_LINE_HEIGHT_CHOICE = 10043;
    // The line height choices.
    enum { kMultiple, kDefault, kSingle, kOneAndHalf, kDouble };

    explicit CHyperParagraphProp(CWnd* pParent = nullptr);

    CString m_strSpaceBefore;
    CString m_strSpaceAfter;
    CString m_strLeftIndent;
    CString m_strRightIndent;
    // 0 默认, 1 左对齐, 2 右对齐, 3 居中对齐, 4 两端对齐; -1 none.
    int m_nAlignment = -1;
    CString m_strTextIndent;
    CString m_strLetterSpacing;
    CString m_strLineHeight;
    int m_nLineHeightChoice = -1;
    CZelEdit m_editLineHeight;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnLineHeightChoice();
    void OnLineHeightDropDown();
    void OnLineHeightCloseUp();

    DECLARE_MESSAGE_MAP()

private:
    // The controls into the members, the line height edit included.
    void ReadControls();
    // The line height edit shows the line height and takes the focus; the
    // choice is read back.
    void ShowLineHeight();
};
