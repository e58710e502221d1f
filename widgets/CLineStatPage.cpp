/*
 * Moves twelve level values between an array and the page's edits, where 0 stands for a level that
 * is off. Opening sets the boxes from the values; after that a box only enables its edit or
 * empties it. The page writes the values only when the data exchange reads the edits back.
 */
#include "widgets/CLineStatPage.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/CDataExchange.h"
#include "platform/controls/ButtonConstants.h"

IMPLEMENT_DYNAMIC(CLineStatPage, CZelPropertyPage)

BEGIN_MESSAGE_MAP(CLineStatPage, CZelPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, CLineStatPage::kFirstEdit - CLineStatPage::kCheckOffset,
                     CLineStatPage::kFirstEdit - CLineStatPage::kCheckOffset + CLineStatPage::kLevelCount - 1,
                     &CLineStatPage::OnLevelCheck)
END_MESSAGE_MAP()

CLineStatPage::CLineStatPage() : CZelPropertyPage(IDD, 0) {}

void CLineStatPage::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kLevelCount; ++i) {
        double& level = m_levels[static_cast<std::size_t>(i)];
        const int edit = kFirstEdit + i;
        if (pDX->m_bSaveAndValidate) {
            CString text;
            GetDlgItemText(edit, text);
            // An empty edit, or text that does not start with a number, gives 0 from atof and so
            // an unused level.
            level = std::max(0.0, std::atof(text));
        } else {
            CString text;
            // A level of 12.5 shows as 12.500000; an unused one leaves the edit empty, which reads
            // back as 0.
            if (level > 0) text.Format("%lf", level);
            SetDlgItemText(edit, text);
        }
    }
}

BOOL CLineStatPage::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    for (int i = 0; i < kLevelCount; ++i) {
        const bool used = m_levels[static_cast<std::size_t>(i)] > 0;
        CheckDlgButton(kFirstEdit + i - kCheckOffset, used ? BST_CHECKED : BST_UNCHECKED);
        if (!used) {
            if (CWnd* edit = GetDlgItem(kFirstEdit + i)) edit->EnableWindow(FALSE);
        }
    }
    return TRUE;
}

void CLineStatPage::OnLevelCheck(UINT nID) {
    // Box 1127 belongs to edit 1142, the third level.
    const int editId = static_cast<int>(nID) + kCheckOffset;
    CWnd* edit = GetDlgItem(editId);
    if (!edit) return;
    if (IsDlgButtonChecked(static_cast<int>(nID))) {
        edit->EnableWindow(TRUE);
        edit->SetFocus();
    } else {
        // Emptying the edit is what turns the level off, since the reading looks at the edits and
        // not at the boxes.
        SetDlgItemText(editId, "");
        edit->EnableWindow(FALSE);
    }
}

BOOL CLineStatPage::OnApply() { return UpdateData(TRUE); }

void CLineStatPage::OnOK() { OnApply(); }
