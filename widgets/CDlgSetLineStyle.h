#pragma once
// The dialog "设置线条风格": the pen style and width of one colour item of
// the settings, picked from picture combos. Without an item it shows the
// lists unselected and changes nothing.

#include "widgets/CLineColorCombo.h"
#include "widgets/CZelBaseDialog.h"

class ColorItem;

class CDlgSetLineStyle : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgSetLineStyle)
public:
    static constexpr UINT IDD = 10098;
    static constexpr int kStyleCombo = 1136;
    static constexpr int kWidthCombo = 1151;

    CDlgSetLineStyle(ColorItem* pItem, CWnd* pParent);

    BOOL OnInitDialog() override;

    ColorItem* GetColorItem() const { return m_pItem; }
    CLineColorCombo m_styleCombo;
    CLineColorCombo m_widthCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A combo without a selection leaves its field of the item as it is.
    void OnOK() override;

private:
    ColorItem* m_pItem;
};
