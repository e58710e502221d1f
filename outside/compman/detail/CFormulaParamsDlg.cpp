/*
 * Edits a formula's numeric parameters in a fixed grid of rows. The constructor collects the
 * parameters once through ParametersOf, and that order ties each row to its parameter in both
 * OnInitDialog and OnOK. The formula is written only in OnOK, after every row has passed its
 * checks, so a rejected entry leaves it as it was.
 */
#include "outside/compman/detail/CFormulaParamsDlg.h"

#include <cstdlib>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/WinStyles.h"

CFormulaParamsDlg::CFormulaParamsDlg(CExpression& formula, CWnd* parent)
    : CCompManDialog(kTemplate, parent), formula_(formula), parameters_(ParametersOf(formula)) {}

std::vector<std::pair<CString, CNumericValue*>> CFormulaParamsDlg::ParametersOf(const CExpression& formula) {
    std::vector<std::pair<CString, CNumericValue*>> parameters;
    const CFormulaMap* map = formula.ParameterMap();
    if (map == nullptr) return parameters;
    for (CObject* object : map->Order()) {
        auto* parameter = dynamic_cast<CNumericValue*>(object);
        // The cast gives null for map entries that are not numeric values, and these are skipped
        // without using up a row. Once kRows parameters are collected, further ones are dropped,
        // because the dialog has no controls for them.
        if (parameter != nullptr && parameters.size() < kRows) parameters.emplace_back(map->KeyOf(object), parameter);
    }
    return parameters;
}

BOOL CFormulaParamsDlg::OnInitDialog() {
    CCompManDialog::OnInitDialog();
    SetWindowText("调整指标参数 - " + formula_.GetName());
    for (int row = 0; row < kRows; ++row) {
        const bool used = row < static_cast<int>(parameters_.size());
        // The control ids run on from each base by row, so row 2 uses 1013, 1023 and 1033. Unused
        // rows are hidden.
        for (int id : {kNameId + row, kValueId + row, kRangeId + row}) {
            GetDlgItem(id)->ShowWindow(used ? SW_SHOW : SW_HIDE);
        }
        if (!used) continue;
        CNumericValue& parameter = *parameters_[static_cast<std::size_t>(row)].second;
        CString value;
        value.Format("%g", parameter.GetValue(nullptr));
        CString range;
        range.Format("(%g-%g)", parameter.GetBound1(), parameter.GetBound2());
        SetDlgItemText(kNameId + row, parameters_[static_cast<std::size_t>(row)].first);
        SetDlgItemText(kValueId + row, value);
        SetDlgItemText(kRangeId + row, range);
    }
    return TRUE;
}

// All values are checked before any is taken.
void CFormulaParamsDlg::OnOK() {
    std::vector<double> values;
    for (std::size_t row = 0; row < parameters_.size(); ++row) {
        const auto& [name, parameter] = parameters_[row];
        CString text;
        GetDlgItemText(kValueId + static_cast<int>(row), text);
        text.Trim();
        char* end = nullptr;
        const double value = std::strtod(text.GetString(), &end);
        CString fault;
        // strtod stops at the first character it cannot read, so "12a" leaves end at the "a" and
        // is refused. Empty text needs its own test, as end would then already be at the
        // terminator. The range, ends included, counts only when the minimum is below the maximum:
        // 1 to 100 refuses 101, while 0 to 0 accepts any number.
        if (text.IsEmpty() || *end != '\0') {
            fault.Format("参数 %s 必须是数字", name.GetString());
        } else if (parameter->GetBound1() < parameter->GetBound2() &&
                   (value < parameter->GetBound1() || value > parameter->GetBound2())) {
            fault.Format("参数 %s 必须在 %g 和 %g 之间", name.GetString(), parameter->GetBound1(), parameter->GetBound2());
        }
        if (!fault.IsEmpty()) {
            SetDlgItemText(kMessageId, fault);
            GotoDlgCtrl(GetDlgItem(kValueId + static_cast<int>(row)));
            return;
        }
        values.push_back(value);
    }
    for (std::size_t row = 0; row < parameters_.size(); ++row) {
        CNumericValue& parameter = *parameters_[row].second;
        // Compared before SetValue overwrites the old value; one differing row is enough for
        // Changed.
        if (parameter.GetValue(nullptr) != values[row]) changed_ = true;
        parameter.SetValue(values[row]);
    }
    EndDialog(IDOK);
}
