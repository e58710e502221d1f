/*
 * Edits the pen width and style of a ColorItem that the caller owns. The constructor sets what the
 * two combos list, OnInitDialog fills them and selects the item's values, and OnOK writes the
 * choices back, so Cancel leaves the item untouched.
 */
#include "widgets/CDlgSetLineStyle.h"

#include <cstdint>

#include "foundation/ColorItem.h"

IMPLEMENT_DYNAMIC(CDlgSetLineStyle, CZelBaseDialog)

CDlgSetLineStyle::CDlgSetLineStyle(ColorItem* pItem, CWnd* pParent) : CZelBaseDialog(IDD, pParent), m_pItem(pItem) {
    m_styleCombo.SetMode(CLineColorCombo::kPenStyles);
    m_widthCombo.SetMode(CLineColorCombo::kWidths);
}

void CDlgSetLineStyle::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kStyleCombo, m_styleCombo);
    DDX_ControlEx(pDX, kWidthCombo, m_widthCombo);
}

BOOL CDlgSetLineStyle::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // The lists are filled first, so that the selection below has items to find.
    m_widthCombo.AddWidthItems();
    m_styleCombo.AddPenStyleItems();
    if (m_pItem) {
        m_widthCombo.SelectByValue(LineComboItem(m_pItem->penWidth));
        m_styleCombo.SelectByValue(LineComboItem(m_pItem->penStyle));
    }
    return TRUE;
}

void CDlgSetLineStyle::OnOK() {
    if (m_pItem) {
        std::int32_t value = 0;
        // Both reads share one variable, so a value is stored only after its own read succeeds;
        // otherwise the width could end up as the style.
        if (m_widthCombo.GetSelectedValue(value)) m_pItem->penWidth = value;
        if (m_styleCombo.GetSelectedValue(value)) m_pItem->penStyle = value;
    }
    CZelBaseDialog::OnOK();
}
