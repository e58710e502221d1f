#pragma once
// Lets the user pick one formula of some kinds from a tree, under the
// caller's prompt; a double click picks too. Modal.

#include "outside/compman/detail/CCompManDialog.h"
#include "outside/compman/detail/CFormulaTreeWnd.h"

class CExpression;

class CFormulaPickerDlg : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5206;
    static constexpr int kTreeId = 1001;
    static constexpr int kInfoId = 1002;

    // kinds: the mask of the kinds offered.
    CFormulaPickerDlg(compman::FormulaStore& store, int kinds, const CString& prompt, CWnd* parent);

    // The formula picked, null until OK.
    CExpression* Picked() const { return picked_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    CFormulaTreeWnd tree_;
    CString prompt_;
    CExpression* picked_ = nullptr;
};
