/*
 * Passes caption id 0 to keep the template's title when there is an owner; the other constructor
 * leaves the owner null.
 */
#include "widgets/CKxPropertyPageBase.h"

IMPLEMENT_DYNAMIC(CKxPropertyPageBase, CZelPropertyPage)

CKxPropertyPageBase::CKxPropertyPageBase(UINT nIDTemplate, CWnd* pOwner)
    : CZelPropertyPage(nIDTemplate, 0), m_pOwner(pOwner) {}

CKxPropertyPageBase::CKxPropertyPageBase(UINT nIDTemplate, UINT nIDCaption)
    : CZelPropertyPage(nIDTemplate, nIDCaption) {}
