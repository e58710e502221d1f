/*
 * Edits named text pairs directly in the application profile. On opening it shows the caller's
 * pair, if given, and lists the section's key names; choosing a name reads its value back from the
 * profile. Adding and removing write to the profile at once, so cancelling undoes neither. OK
 * copies the fields into the caller's pair.
 */
#include "info/CKxIERelationStrSetDlg.h"

#include <vector>

#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/sys/AppProfile.h"

namespace {

// A null template removes the name's key.
void StoreRelation(const CString& name, LPCTSTR url) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileString(CKxIERelationStrSetDlg::kRelationSection, name, url);
    }
}

// An unknown name or an absent profile gives an empty text, which clears the URL field in
// OnNameChosen.
CString StoredRelation(const CString& name) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->GetProfileString(CKxIERelationStrSetDlg::kRelationSection, name, "")
                              : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CKxIERelationStrSetDlg, CZelBaseDialog)
BEGIN_MESSAGE_MAP(CKxIERelationStrSetDlg, CZelBaseDialog)
    ON_COMMAND(IDC_ADD, &CKxIERelationStrSetDlg::OnAdd)
    ON_COMMAND(IDC_REMOVE, &CKxIERelationStrSetDlg::OnRemove)
    ON_CONTROL(CBN_SELCHANGE, IDC_RELATION_NAME, &CKxIERelationStrSetDlg::OnNameChosen)
END_MESSAGE_MAP()

CKxIERelationStrSetDlg::CKxIERelationStrSetDlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

CKxIERelationStrSetDlg::~CKxIERelationStrSetDlg() = default;

void CKxIERelationStrSetDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_RELATION_NAME, m_cbRelationName);
    DDX_ControlEx(pDX, IDC_RELATION_URL, m_edRelationUrl);
}

BOOL CKxIERelationStrSetDlg::OnInitDialog() {
    // The base call comes first: as in MFC, it runs DoDataExchange, and the controls must be bound
    // before they are filled.
    CZelBaseDialog::OnInitDialog();
    if (m_pRelation != nullptr) {
        m_cbRelationName.SetWindowText(m_pRelation->strName);
        m_edRelationUrl.SetWindowText(m_pRelation->strUrl);
        // Stored before the section's names are read, so that the caller's pair is already in the
        // list below.
        StoreCallersPair();
    }
    std::vector<CString> names;
    IniReadSectionKeys(kRelationSection, names, GetDefaultProfileFile());
    for (const CString& name : names) m_cbRelationName.AddString(name);
    return TRUE;
}

void CKxIERelationStrSetDlg::OnAdd() {
    CString name;
    CString url;
    m_cbRelationName.GetWindowText(name);
    m_edRelationUrl.GetWindowText(url);
    if (name.IsEmpty()) {
        AfxMessageBox("\"关联名称\"不能为空!");
        m_cbRelationName.SetFocus();
    } else if (url.IsEmpty()) {
        AfxMessageBox("\"关联字串\"不能为空!");
        m_edRelationUrl.SetFocus();
    } else {
        // An existing key of the same name gets the new value in place of the old one.
        StoreRelation(name, url);
        AfxMessageBox("加入成功!");
    }
}

void CKxIERelationStrSetDlg::OnRemove() {
    const int chosen = m_cbRelationName.GetCurSel();
    if (chosen != CB_ERR) {
        CString name;
        // The name is copied while the entry still exists; it is also the profile key to remove.
        m_cbRelationName.GetLBText(chosen, name);
        StoreRelation(name, nullptr);
        m_cbRelationName.DeleteString(static_cast<UINT>(chosen));
    }
    m_cbRelationName.SetWindowText("");
    m_edRelationUrl.SetWindowText("");
}

void CKxIERelationStrSetDlg::OnNameChosen() {
    const int chosen = m_cbRelationName.GetCurSel();
    if (chosen == CB_ERR) return;
    CString name;
    // Read from the list, because at CBN_SELCHANGE the edit part may still show the previous text.
    m_cbRelationName.GetLBText(chosen, name);
    m_edRelationUrl.SetWindowText(StoredRelation(name));
}

// Callers must test m_pRelation for null first.
void CKxIERelationStrSetDlg::StoreCallersPair() const {
    if (!m_pRelation->strName.IsEmpty() && !m_pRelation->strUrl.IsEmpty()) {
        StoreRelation(m_pRelation->strName, m_pRelation->strUrl);
    }
}

void CKxIERelationStrSetDlg::OnOK() {
    // A failed exchange leaves the dialog open and the caller's pair unchanged.
    if (!UpdateData(TRUE)) return;
    if (m_pRelation != nullptr) {
        m_cbRelationName.GetWindowText(m_pRelation->strName);
        m_edRelationUrl.GetWindowText(m_pRelation->strUrl);
        StoreCallersPair();
    }
    CZelBaseDialog::OnOK();
}
