#pragma once
// The values of a formula's output lines for one stock: the user names
// the stock (the page's current stock at first), the period, a date
// interval and up to three line names (an empty first name takes the last
// line), and "计算" has the program compute them at once ("Compile Data"
// 66 to the owner, a page frame, with an ExchangeRequest); the window
// lists each bar's time with the lines' values, or says why there are
// none. Modeless; the library owns the object.

#include <vector>

#include "formula/FormulaValue.h"
#include "outside/compman/detail/CCompManDialog.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"

class CExpression;
struct ExchangeOutput;
struct KLineRecord;

class CFormulaValuesWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5210;
    static constexpr int kFormulaId = 1001;
    static constexpr int kStockId = 1002;
    static constexpr int kPeriodId = 1003;
    static constexpr int kFromDateId = 1004;
    static constexpr int kToDateId = 1005;
    static constexpr int kMainLineId = 1006;
    static constexpr int kSecondLineId = 1007;
    static constexpr int kThirdLineId = 1008;
    static constexpr int kCalculateId = 1009;
    static constexpr int kValuesId = 1010;
    static constexpr int kStateId = 1011;

    CFormulaValuesWnd() : CCompManDialog(kTemplate) {}

    // Shown for the formula and the owner that computes it.
    void Open(const CExpression& formula, HWND owner);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    void OnCalculate();

    DECLARE_MESSAGE_MAP()

private:
    void ShowValues(const ExchangeOutput& output, const KLineRecord* firstBar, int period);
    void ShowColumns();

    CComboBox periods_;
    CListCtrl values_;
    HWND owner_{};
    CString formulaName_;
    int formulaKind_ = 0;
    // The lines' values as the program writes them.
    std::vector<FormulaValue> slots_[3];
    // The list's column of each line, -1 for a line not named.
    int slotColumns_[3] = {1, -1, -1};
};
