/*
 * Shows a pen in three picture combos and writes the choice back on Apply or OK. The constructor
 * gives each combo its mode before any list is filled, and the data exchange ties each to its
 * control. The pen, the flags and the text have to be set before the page opens, as they are read
 * there.
 */
#include "widgets/CLineStylePage.h"

#include <cstdint>

#include "platform/afx/DataExchangeApi.h"
#include "widgets/CZelBaseDialog.h"

IMPLEMENT_DYNAMIC(CLineStylePage, CZelPropertyPage)

CLineStylePage::CLineStylePage() : CZelPropertyPage(IDD, 0) {
    m_widthCombo.SetMode(CLineColorCombo::kWidths);
    m_colourCombo.SetMode(CLineColorCombo::kColours);
    m_styleCombo.SetMode(CLineColorCombo::kPenStyles);
}

void CLineStylePage::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kWidthCombo, m_widthCombo);
    DDX_ControlEx(pDX, kColourCombo, m_colourCombo);
    DDX_ControlEx(pDX, kStyleCombo, m_styleCombo);
}

BOOL CLineStylePage::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    m_widthCombo.AddWidthItems();
    // The items have to be there first, as the selection is looked up by value: a width of 9 is
    // not among 1 to 7, so nothing is selected and Apply refuses.
    m_widthCombo.SelectByValue(LineComboItem(static_cast<std::int32_t>(m_pen.lopnWidth.x)));
    m_colourCombo.AddColourItems();
    m_colourCombo.SelectByValue(LineComboItem(static_cast<std::int32_t>(m_pen.lopnColor)));
    m_styleCombo.AddPenStyleItems();
    m_styleCombo.SelectByValue(LineComboItem(static_cast<std::int32_t>(m_pen.lopnStyle)));
    for (const int id : {kLeftOpenCheck, kRightOpenCheck, kExtensionLabel}) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bExtensionEnabled);
    }
    for (const int id : {kTextEdit, kTextLabel}) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bTextEnabled);
    }
    if (m_bTextEnabled) SetDlgItemText(kTextEdit, m_strText);
    return TRUE;
}

BOOL CLineStylePage::OnApply() {
    // The checks are stored even when a missing selection makes the call answer FALSE below.
    m_nLeftOpen = static_cast<int>(IsDlgButtonChecked(kLeftOpenCheck));
    m_nRightOpen = static_cast<int>(IsDlgButtonChecked(kRightOpenCheck));
    std::int32_t width = 0;
    std::int32_t style = 0;
    std::int32_t colour = 0;
    // All three values go to locals first, so that a missing one cannot leave the pen half
    // changed.
    if (!m_widthCombo.GetSelectedValue(width) || !m_styleCombo.GetSelectedValue(style) ||
        !m_colourCombo.GetSelectedValue(colour)) {
        return FALSE;
    }
    // GDI takes a pen's width from x alone, so y is left as it is.
    m_pen.lopnWidth.x = width;
    m_pen.lopnStyle = static_cast<UINT>(style);
    m_pen.lopnColor = static_cast<COLORREF>(colour);
    if (GetDlgItem(kTextEdit)) GetDlgItemText(kTextEdit, m_strText);
    return TRUE;
}

void CLineStylePage::OnOK() { OnApply(); }
