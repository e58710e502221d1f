#pragma once
// The base of the program's property pages: its plain push buttons take
// the program's shaded look while its window lives.

#include "platform/afx/CPropertyPage.h"
#include "widgets/CShadeButtonMap.h"

class CZelPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CZelPropertyPage)
public:
    // The size every page description of the program states.
    static constexpr DWORD kPageDescriptionSize = 52;

    CZelPropertyPage();
    CZelPropertyPage(UINT nIDTemplate, UINT nIDCaption);

    // Skins the page's buttons; subclasses call it first.
    BOOL OnInitDialog() override;

protected:
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CShadeButtonMap m_buttonMap;
};
