/*
 * Ties the skinning of the page's buttons to its window, from initialisation to destruction.
 */
#include "widgets/CZelPropertyPage.h"

#include "platform/afx/MessageMap.h"

IMPLEMENT_DYNCREATE(CZelPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZelPropertyPage, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZelPropertyPage::CZelPropertyPage() = default;

CZelPropertyPage::CZelPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption, kPageDescriptionSize) {}

BOOL CZelPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_buttonMap.SkinChildButtons(m_hWnd);
    return TRUE;
}

void CZelPropertyPage::OnDestroy() {
    // The child buttons still exist during WM_DESTROY, so they are released before their windows
    // go.
    m_buttonMap.UnskinAll(m_hWnd);
    CPropertyPage::OnDestroy();
}
