/*
 * Wraps a single settings page in a property sheet; the page is a member, so it lives as long as
 * the sheet that points to it.
 */
#include "tools/settings/CScollSetSheet.h"

#include "foundation/ClassRoleApi.h"
#include "platform/afx/PropertySheetConstants.h"

IMPLEMENT_DYNCREATE(CScollSetSheet, CKxPropertySheetBase)
REGISTER_CLASS_ROLE(CScollSetSheet, ClassRole::kTickerAppearance);

namespace {

constexpr char kScrollSheetCaption[] = "设置";

}  // namespace

CScollSetSheet::CScollSetSheet() : CScollSetSheet(kScrollSheetCaption, nullptr) {}

CScollSetSheet::CScollSetSheet(LPCTSTR caption, CWnd* parent) : CKxPropertySheetBase(caption, parent) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_page);
}
