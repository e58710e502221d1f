/*
 * Moves the paragraph's style texts between the members and the controls, and lets the list beside
 * the line height edit act as a picker for it. The three list handlers follow one order:
 * ReadControls first, so that typed text is not lost, then the change to the list or the line
 * height, then ShowLineHeight.
 */
#include "info/CHyperParagraphProp.h"

#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ComboBoxConstants.h"

BEGIN_MESSAGE_MAP(CHyperParagraphProp, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, &CHyperParagraphProp::OnLineHeightChoice)
    ON_CONTROL(CBN_DROPDOWN, CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, &CHyperParagraphProp::OnLineHeightDropDown)
    ON_CONTROL(CBN_CLOSEUP, CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, &CHyperParagraphProp::OnLineHeightCloseUp)
END_MESSAGE_MAP()

CHyperParagraphProp::CHyperParagraphProp(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CHyperParagraphProp::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPACE_BEFORE, m_strSpaceBefore);
    DDX_Text(pDX, IDC_SPACE_AFTER, m_strSpaceAfter);
    DDX_Text(pDX, IDC_LEFT_INDENT, m_strLeftIndent);
    DDX_Text(pDX, IDC_RIGHT_INDENT, m_strRightIndent);
    DDX_CBIndex(pDX, IDC_ALIGNMENT, m_nAlignment);
    DDX_Text(pDX, IDC_TEXT_INDENT, m_strTextIndent);
    DDX_Text(pDX, IDC_LETTER_SPACING, m_strLetterSpacing);
    DDX_CBIndex(pDX, IDC_LINE_HEIGHT_CHOICE, m_nLineHeightChoice);
    // Only the control is bound here. m_strLineHeight has no entry, so UpdateData alone does not
    // move it; OnInitDialog and ReadControls do.
    DDX_ControlEx(pDX, IDC_LINE_HEIGHT, m_editLineHeight);
}

// The line height the editor read shows from the start, so that OK gives
// it back unless the user changed it.
BOOL CHyperParagraphProp::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CRect edit;
    m_editLineHeight.GetWindowRect(&edit);
    // The list opens as wide as the edit, though its closed box is narrow.
    SendDlgItemMessage(IDC_LINE_HEIGHT_CHOICE, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(edit.Width()));
    m_editLineHeight.SetWindowText(m_strLineHeight);
    return TRUE;
}

void CHyperParagraphProp::ReadControls() {
    UpdateData(TRUE);
    m_editLineHeight.GetWindowText(m_strLineHeight);
}

void CHyperParagraphProp::ShowLineHeight() {
    m_editLineHeight.SetWindowText(m_strLineHeight);
    m_editLineHeight.SetFocus();
    // Brings m_nLineHeightChoice in line with the list, giving -1 once the selection is cleared.
    UpdateData(TRUE);
}

void CHyperParagraphProp::OnLineHeightChoice() {
    ReadControls();
    switch (m_nLineHeightChoice) {
    case kDefault: m_strLineHeight.Empty(); break;
    case kSingle: m_strLineHeight = "1"; break;
    case kOneAndHalf: m_strLineHeight = "1.5"; break;
    case kDouble: m_strLineHeight = "2"; break;
    // kMultiple, or no choice, keeps the typed text; kOneAndHalf would turn "3" into "1.5".
    default: break;
    }
    // Setting the selection by message sends no CBN_SELCHANGE, so this handler is not entered
    // again.
    SendDlgItemMessage(IDC_LINE_HEIGHT_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(-1));
    ShowLineHeight();
}

void CHyperParagraphProp::OnLineHeightDropDown() {
    ReadControls();
    SendDlgItemMessage(IDC_LINE_HEIGHT_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(-1));
    ShowLineHeight();
}

void CHyperParagraphProp::OnLineHeightCloseUp() {
    ReadControls();
    SetDlgItemText(IDC_LINE_HEIGHT_CHOICE, m_strLineHeight);
    ShowLineHeight();
}

void CHyperParagraphProp::OnOK() {
    // The line height must be read while the edit still exists.
    ReadControls();
    CZelBaseDialog::OnOK();
}
