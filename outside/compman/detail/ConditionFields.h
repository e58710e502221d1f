#pragma once
// The controls in which a window of the library sets up one selection
// condition: the formula (technical or screening), its output line (empty:
// the last), a comparison with one or two values and, where the window
// has the control, the period (day bars otherwise).

#include "platform/afx/CComboBox.h"

class CSelectCondition;
class CWnd;

namespace compman {

class FormulaStore;

class ConditionFields {
public:
    static constexpr int kFormulaId = 1001;
    static constexpr int kLineId = 1002;
    static constexpr int kComparisonId = 1003;
    static constexpr int kFirstValueId = 1004;
    static constexpr int kSecondValueId = 1005;
    static constexpr int kPeriodId = 1011;

    // Takes the dialog's controls and lists the formulas and choices.
    void Attach(CWnd& dialog, FormulaStore& store);
    // Lists the store's formulas again, the one picked staying picked
    // while the store holds it.
    void ListFormulas(FormulaStore& store);
    // The condition of the fields; false without a formula.
    bool Read(CSelectCondition& condition) const;

private:
    CWnd* dialog_ = nullptr;
    CComboBox formulas_;
    CComboBox comparisons_;
    CComboBox periods_;
};

}  // namespace compman
