#pragma once
// The usage notes of a formula (its name, description and comment), with
// a button that opens the formula in the editor. Modeless; the library
// owns the object.

#include "outside/compman/detail/CCompManDialog.h"

class CExpression;

class CFormulaNotesWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5204;
    static constexpr int kTitleId = 1001;
    static constexpr int kNotesId = 1002;
    static constexpr int kEditFormulaId = 1003;

    explicit CFormulaNotesWnd(CExpression& formula) : formula_(&formula) {}

    CExpression* Formula() const { return formula_; }
    void Show(CExpression& formula);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    void OnEditFormula();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    CExpression* formula_;
};
