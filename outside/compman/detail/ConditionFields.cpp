/*
 * Fills a dialog's combo boxes with formulas, comparisons and periods, and turns the user's picks
 * into a selection condition. Attach binds the controls and must come first; ListFormulas runs
 * again when the store changes, and Read collects the result. The boxes carry the real values as
 * item data, so Read works from those and not from the displayed texts or their positions.
 */
#include "outside/compman/detail/ConditionFields.h"

#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "outside/compman/detail/FormulaStore.h"
#include "platform/win/WindowApi.h"

namespace compman {
namespace {

struct ComparisonChoice {
    // The order here is the order offered, not that of the kinds: the first entry has kind 8 and
    // becomes the default.
    const char* name;
    std::uint8_t kind;
};
// The comparisons offered, by their tester kinds.
constexpr ComparisonChoice kComparisons[] = {{"条件成立", 8}, {"大于", 0}, {"小于", 1}, {"等于", 2},
                                             {"介于", 3},     {"上穿", 4}, {"下破", 5}};
constexpr std::uint8_t kConditionHolds = 8;

// The periods offered, by their condition period types (1 minute to month).
constexpr std::uint16_t kFirstPeriod = 1;
constexpr std::uint16_t kLastPeriod = 8;
constexpr std::uint16_t kDayPeriod = 6;

}  // namespace

// Keeps the dialog's address for Read, so the dialog must outlive its use here.
void ConditionFields::Attach(CWnd& dialog, FormulaStore& store) {
    dialog_ = &dialog;
    formulas_.SubclassDlgItem(kFormulaId, &dialog);
    comparisons_.SubclassDlgItem(kComparisonId, &dialog);
    ListFormulas(store);
    for (const ComparisonChoice& choice : kComparisons) {
        // The kind is tied to the index AddString returns, so it stays right even if the box
        // orders its items differently.
        comparisons_.SetItemData(comparisons_.AddString(choice.name), choice.kind);
    }
    comparisons_.SetCurSel(0);
    // Without the control periods_ never gets a window, which is what Read tests for.
    if (dialog.GetDlgItem(kPeriodId) == nullptr) return;
    periods_.SubclassDlgItem(kPeriodId, &dialog);
    for (std::uint16_t period = kFirstPeriod; period <= kLastPeriod; ++period) {
        const int item = periods_.AddString(CSelectCondition::PeriodName(period));
        periods_.SetItemData(item, period);
        if (period == kDayPeriod) periods_.SetCurSel(item);
    }
}

void ConditionFields::ListFormulas(FormulaStore& store) {
    // The picked formula may be gone: its address is compared, never used.
    const int picked = formulas_.GetCurSel();
    const void* pickedFormula = picked >= 0 ? formulas_.GetItemDataPtr(picked) : nullptr;
    formulas_.ResetContent();
    // If the earlier pick is gone, the first item is picked; an empty list leaves nothing picked.
    int pick = 0;
    for (CExpression* formula : store.List(CExpression::kTechnical | CExpression::kScreening)) {
        CString text = formula->GetName();
        if (!formula->GetDescription().IsEmpty()) text += " " + formula->GetDescription();
        const int item = formulas_.AddString(text);
        // The item holds the store's own pointer, which Read dereferences. After a formula is
        // removed the list must be filled again before Read is called.
        formulas_.SetItemDataPtr(item, formula);
        if (formula == pickedFormula) pick = item;
    }
    formulas_.SetCurSel(pick);
}

bool ConditionFields::Read(CSelectCondition& condition) const {
    const int picked = formulas_.GetCurSel();
    const auto* formula = picked >= 0 ? static_cast<const CExpression*>(formulas_.GetItemDataPtr(picked)) : nullptr;
    // Checked before the first assignment, so a false result leaves the condition as it was.
    if (formula == nullptr) return false;
    condition.formulaName = formula->GetName();
    condition.formulaKind = formula->GetKind();
    const int period = ::IsWindow(periods_.m_hWnd) ? periods_.GetCurSel() : -1;
    condition.periodType = static_cast<std::uint16_t>(period >= 0 ? periods_.GetItemData(period) : kDayPeriod);
    dialog_->GetDlgItemText(kLineId, condition.lineName);
    const int comparison = comparisons_.GetCurSel();
    condition.comparison.kind =
        static_cast<std::uint8_t>(comparison >= 0 ? comparisons_.GetItemData(comparison) : kConditionHolds);
    // Both values are taken as text whatever the comparison is; nothing is parsed or checked here.
    dialog_->GetDlgItemText(kFirstValueId, condition.comparison.first);
    dialog_->GetDlgItemText(kSecondValueId, condition.comparison.second);
    return true;
}

}  // namespace compman
