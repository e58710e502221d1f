#pragma once
// The base of the system settings sheet's pages and of a few indicator
// pages: it keeps the window that made it, so the page can tell it of
// changes. The window is not owned and must outlive the page.

#include "widgets/CZelPropertyPage.h"

class CKxPropertyPageBase : public CZelPropertyPage {
    DECLARE_DYNAMIC(CKxPropertyPageBase)
public:
    // A page titled by its template, for pOwner (may be null).
    CKxPropertyPageBase(UINT nIDTemplate, CWnd* pOwner);
    // A page titled by the string nIDCaption, without owner.
    CKxPropertyPageBase(UINT nIDTemplate, UINT nIDCaption);

    CWnd* GetOwnerWnd() const { return m_pOwner; }

protected:
    CWnd* m_pOwner = nullptr;
};
