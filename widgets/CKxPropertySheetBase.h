#pragma once
// The base of the program's property sheets: shaded buttons, a help
// button in the caption whose click shows the text of "HelpID.cfg" for
// "[<sheet caption>-<page caption>]" (or "[<sheet caption>]" without a
// page shown) in the data tip, with the key as the tip's title; a sheet
// without caption shows nothing. A sheet that is not a wizard has its
// tab control cut to 32 dialog units before the pages size it, so no
// empty space stays below them.

#include "platform/afx/CPropertySheet.h"
#include "widgets/CShadeButtonMap.h"

class CKxPropertySheetBase : public CPropertySheet {
    DECLARE_DYNAMIC(CKxPropertySheetBase)
public:
    CKxPropertySheetBase();
    explicit CKxPropertySheetBase(LPCTSTR pszCaption, CWnd* pParent = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;

protected:
    // How many pixels the tab control was cut by; 0 when it was not.
    int TabCut() const { return m_tabCut; }

    void OnDestroy();
    void OnNcLButtonDown(UINT nHitTest, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void CutTabControl();

    CShadeButtonMap m_buttonMap;
    int m_tabCut = 0;
};
