/*
 * Offers the formulas of a CFormulaTreeWnd and keeps the one selected when the user confirms, by
 * OK or by double click. The selected formula's comment is shown as the selection moves.
 */
#include "outside/compman/detail/CFormulaPickerDlg.h"

#include "formula/CExpression.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TreeViewConstants.h"

BEGIN_MESSAGE_MAP(CFormulaPickerDlg, CCompManDialog)
    ON_NOTIFY(NM_DBLCLK, kTreeId, &CFormulaPickerDlg::OnTreeDoubleClick)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CFormulaPickerDlg::OnSelectionChanged)
END_MESSAGE_MAP()

CFormulaPickerDlg::CFormulaPickerDlg(compman::FormulaStore& store, int kinds, const CString& prompt, CWnd* parent)
    : CCompManDialog(kTemplate, parent), tree_(store, kinds), prompt_(prompt) {}

BOOL CFormulaPickerDlg::OnInitDialog() {
    // The tree must be attached to its control before Refresh inserts items through it.
    tree_.SubclassDlgItem(kTreeId, this);
    CCompManDialog::OnInitDialog();
    if (!prompt_.IsEmpty()) SetWindowText(prompt_);
    tree_.Refresh();
    return TRUE;
}

void CFormulaPickerDlg::OnSelectionChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // Null for a kind or for no selection, which empties the description.
    const CExpression* formula = tree_.SelectedFormula();
    SetDlgItemText(kInfoId, formula != nullptr ? formula->GetComment() : CString());
}

// A kind is no pick: the dialog stays.
void CFormulaPickerDlg::OnOK() {
    picked_ = tree_.SelectedFormula();
    if (picked_ != nullptr) EndDialog(IDOK);
}

void CFormulaPickerDlg::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The tree was built without handing over, so its own handler lets this notice through. On a
    // kind, OnOK leaves the dialog open.
    OnOK();
}
