/*
 * Shows one formula's name, description and comment in a window that Show can refill with another
 * formula while it stays open.
 */
#include "outside/compman/detail/CFormulaNotesWnd.h"

#include "formula/CExpression.h"
#include "outside/compman/detail/CompManLibrary.h"

BEGIN_MESSAGE_MAP(CFormulaNotesWnd, CCompManDialog)
    ON_COMMAND(kEditFormulaId, &CFormulaNotesWnd::OnEditFormula)
END_MESSAGE_MAP()

BOOL CFormulaNotesWnd::OnInitDialog() {
    CCompManDialog::OnInitDialog();
    Fill();
    return TRUE;
}

void CFormulaNotesWnd::Show(CExpression& formula) {
    formula_ = &formula;
    Fill();
    ShowWindow(SW_SHOW);
    SetActiveWindow();
}

void CFormulaNotesWnd::Fill() {
    SetWindowText("指标用法注释 - " + formula_->GetName());
    SetDlgItemText(kTitleId, formula_->GetName() + "  " + formula_->GetDescription());
    const CString& notes = formula_->GetComment();
    SetDlgItemText(kNotesId, notes.IsEmpty() ? CString("该公式没有用法注释。") : notes);
}

void CFormulaNotesWnd::OnEditFormula() {
    // The editor gets this window's owner, or no window at all, since this window is destroyed
    // next. Both formula_ and the owner are read before that.
    CompManLibrary::Instance().OpenEditor(formula_, 0, GetOwner() != nullptr ? GetOwner()->m_hWnd : HWND());
    DestroyWindow();
}
