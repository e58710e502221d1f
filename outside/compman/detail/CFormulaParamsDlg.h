#pragma once
// Adjusts the values of a formula's numeric parameters: one row per
// parameter (at most six) with its name, its value and its range. A value
// that is no number, or lies outside a range the formula gives (minimum
// below maximum), keeps the dialog open with the fault shown. Modal.

#include <vector>

#include "outside/compman/detail/CCompManDialog.h"

class CExpression;
class CNumericValue;

class CFormulaParamsDlg : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5205;
    static constexpr int kRows = 6;
    // Row r: its name, value and range.
    static constexpr int kNameId = 1011;
    static constexpr int kValueId = 1021;
    static constexpr int kRangeId = 1031;
    static constexpr int kMessageId = 1050;

    CFormulaParamsDlg(CExpression& formula, CWnd* parent);

    // The numeric parameters of a formula, in order; at most kRows.
    static std::vector<std::pair<CString, CNumericValue*>> ParametersOf(const CExpression& formula);
    // Whether OK changed a value.
    bool Changed() const { return changed_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CExpression& formula_;
    std::vector<std::pair<CString, CNumericValue*>> parameters_;
    bool changed_ = false;
};
