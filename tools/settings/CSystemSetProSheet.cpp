/*
 * Assembles the modal settings sheet, opens it on a requested page and frees the pages afterwards.
 * RunSettings drives it all: it adds the pages in tab order, picks the start page and then runs
 * the sheet modally. Each page added leaves a record beside the base class's own page list, and
 * both the search by key and the clean-up work from these records. Pages must therefore be added
 * through AddPageItem, or record positions and page indexes drift apart.
 */
#include "tools/settings/CSystemSetProSheet.h"

#include <algorithm>

#include "platform/afx/CPropertyPage.h"
#include "platform/afx/PropertySheetConstants.h"
#include "platform/win/WinStyles.h"
#include "tools/settings/CBasicParamPage.h"
#include "tools/settings/CCommonTechSetDlg.h"
#include "tools/settings/CDlgAddExpPro.h"
#include "tools/settings/CDlgColorSetting.h"
#include "tools/settings/CDlgRealTimeInfoSetting.h"
#include "tools/settings/CKeyboardSet.h"
#include "tools/settings/CTechUnionDlg.h"

IMPLEMENT_DYNAMIC(CSystemSetProSheet, CKxPropertySheetBase)

CSystemSetProSheet::CSystemSetProSheet(LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage)
    : CKxPropertySheetBase(pszCaption, pParent, iSelectPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CSystemSetProSheet::~CSystemSetProSheet() {
    // The pages' windows go with the sheet's, before the pages themselves.
    if (GetSafeHwnd()) DestroyWindow();
    for (const PageRecord& record : m_records) {
        if (!(record.flags & kCallerOwnsPage)) delete record.page;
    }
}

INT_PTR CSystemSetProSheet::RunSettings(CWnd* pParent, int nStart) {
    CSystemSetProSheet sheet("系统设置", pParent, 0);
    sheet.AddPageItem(new CDlgColorSetting(CDlgColorSetting::kColourPage, pParent), CDlgColorSetting::kColourPage, 0);
    sheet.AddPageItem(new CDlgColorSetting(CDlgColorSetting::kFontPage, pParent), CDlgColorSetting::kFontPage, 0);
    sheet.AddPageItem(new CBasicParamPage(pParent), CBasicParamPage::kBasicPage, 0);
    sheet.AddPageItem(new CBasicParamPage(CBasicParamPage::kAdvancedPage, pParent), CBasicParamPage::kAdvancedPage,
                      0);
    sheet.AddPageItem(new CDlgRealTimeInfoSetting(pParent), CDlgRealTimeInfoSetting::IDD, 0);
    sheet.AddPageItem(new CDlgAddExpPro(pParent), CDlgAddExpPro::IDD, 0);
    sheet.AddPageItem(new CCommonTechSetDlg(pParent), CCommonTechSetDlg::IDD, 0);
    sheet.AddPageItem(new CTechUnionDlg(pParent), CTechUnionDlg::IDD, 0);
    sheet.AddPageItem(new CKeyboardSet(), CKeyboardSet::IDD, 0);
    // Comes after the last AddPageItem, because the index test and the key search both look only
    // at pages already recorded.
    sheet.SelectStartPage(nStart);
    return sheet.DoModal();
}

BOOL CSystemSetProSheet::OnInitDialog() {
    const BOOL result = CKxPropertySheetBase::OnInitDialog();
    ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
    return result;
}

void CSystemSetProSheet::AddPageItem(CPropertyPage* pPage, int nKey, int nFlags) {
    // Tested before the record is made, so a null page cannot take an index.
    if (!pPage) return;
    m_records.push_back({nFlags, pPage, nKey});
    AddPage(pPage);
}

BOOL CSystemSetProSheet::SelectStartPage(int nStart) {
    // With the nine pages of RunSettings, 7 is an index and opens CTechUnionDlg; 10091 is not
    // below 9, so it is looked up as a key and opens the same page.
    if (nStart >= 0 && nStart < static_cast<int>(m_records.size())) return SetActivePage(nStart);
    CPropertyPage* page = FindPage(nStart);
    return page ? SetActivePage(page) : FALSE;
}

CPropertyPage* CSystemSetProSheet::FindPage(int nKey) const {
    const auto found =
        std::find_if(m_records.begin(), m_records.end(), [nKey](const PageRecord& record) { return record.key == nKey; });
    return found != m_records.end() ? found->page : nullptr;
}
