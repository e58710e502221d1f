/*
 * Fills a dialog with the section names of an ini file and saves the user's choices on OK.
 * DoDataExchange attaches the two lists during the base's OnInitDialog, so that call has to come
 * before anything is added to them. Between filling and OnOK the controls themselves hold the
 * state.
 */
#include "info/CKxDlgZiXunSetting.h"

#include <vector>

#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/AppProfile.h"

IMPLEMENT_DYNAMIC(CKxDlgZiXunSetting, CZelBaseDialog)

CKxDlgZiXunSetting::CKxDlgZiXunSetting(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

CKxDlgZiXunSetting::~CKxDlgZiXunSetting() = default;

void CKxDlgZiXunSetting::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_PROVIDERS, m_lstProviders);
    DDX_ControlEx(pDX, IDC_CURRENT_PROVIDER, m_cbProvider);
}

BOOL CKxDlgZiXunSetting::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    std::vector<CString> providers;
    if (!IniReadSectionKeys(nullptr, providers, GetAppPath(kPathSetting) + "infopath.ini")) return TRUE;
    const plat::AppProfile* profile = GetApplicationProfile();
    for (auto name = providers.rbegin(); name != providers.rend(); ++name) {
        const int row = m_lstProviders.AddString(*name);
        const UINT ticked = profile != nullptr ? profile->GetProfileInt(kProviderSection, *name, 1) : 1;
        // AddString returns the row after sorting, and a later insertion may shift it, so the tick
        // is set at once.
        m_lstProviders.SetCheck(row, ticked != 0);
        m_cbProvider.AddString(*name);
    }
    // When no entry matches the current provider, nothing is selected; OnOK then gets CB_ERR and
    // leaves the stored provider alone.
    m_cbProvider.SelectString(-1, GetInfoProvider());
    return TRUE;
}

void CKxDlgZiXunSetting::OnOK() {
    // The controls are read before the base's OnOK, which ends the dialog.
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        for (int row = 0; row < m_lstProviders.GetCount(); ++row) {
            CString name;
            m_lstProviders.GetText(row, name);
            profile->WriteProfileInt(kProviderSection, name, m_lstProviders.GetCheck(row));
        }
    }
    const int chosen = m_cbProvider.GetCurSel();
    if (chosen != CB_ERR) {
        CString name;
        m_cbProvider.GetLBText(chosen, name);
        SetInfoProvider(name, TRUE);
    }
    CZelBaseDialog::OnOK();
}

BOOL ShowInfoProviderSettings(CWnd* pParent) {
    CKxDlgZiXunSetting dialog(pParent);
    return dialog.DoModal() == IDOK;
}
