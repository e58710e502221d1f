#pragma once
// The page "线条风格" of a line's properties: the pen's width, colour and
// style picked from picture combos, the two extension checks and a text,
// each group usable as its flag says. Apply refuses while a combo has no
// selection, so a pen outside the lists has to be chosen again.

#include "platform/base/CString.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiStructs.h"
#include "widgets/CLineColorCombo.h"
#include "widgets/CZelPropertyPage.h"

class CLineStylePage : public CZelPropertyPage {
    DECLARE_DYNAMIC(CLineStylePage)
public:
    static constexpr UINT IDD = 203;
    static constexpr int kLeftOpenCheck = 1125;
    static constexpr int kRightOpenCheck = 1127;
    static constexpr int kExtensionLabel = 1141;
    static constexpr int kTextLabel = 10315;
    static constexpr int kTextEdit = 10346;
    static constexpr int kWidthCombo = 1151;
    static constexpr int kColourCombo = 1135;
    static constexpr int kStyleCombo = 1136;

    CLineStylePage();

    BOOL OnInitDialog() override;
    // Reads the checks, the pen and the text; FALSE while a combo has no
    // selection (the pen is then left as it was).
    BOOL OnApply() override;

    LOGPEN m_pen{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
    int m_nLeftOpen = 0;
    int m_nRightOpen = 0;
    BOOL m_bExtensionEnabled = TRUE;
    BOOL m_bTextEnabled = FALSE;
    CString m_strText;
    CLineColorCombo m_widthCombo;
    CLineColorCombo m_colourCombo;
    CLineColorCombo m_styleCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
