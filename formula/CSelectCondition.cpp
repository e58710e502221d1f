/*
 * Copies, stores and describes a stock-selection condition. Describe builds the display line from
 * PeriodName, ParameterSuffix and ComparisonText, choosing the layout by formula kind.
 * ParameterSuffix looks the formula up in the global library and may compile it for the moment, so
 * describing a condition is more than text formatting.
 */
#include "formula/CSelectCondition.h"

#include <array>
#include <cstdlib>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaText.h"
#include "platform/core/CArchive.h"

namespace {

// Indexed by comparison kind 0 to 5; kinds 6 and 7 have their wording in ComparisonText.
constexpr std::array<const char*, 6> kSelectComparisonNames{"大于", "小于", "等于", "介于", "上穿", "下破"};
constexpr std::array<const char*, 9> kSelectPeriodNames{"1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线",
                                                        "日线", "周线", "月线", "多日线"};

}  // namespace

void CSelectCondition::CopyFrom(const CSelectCondition* other) {
    if (other == nullptr || other == this) return;
    formulaName = other->formulaName;
    formulaKind = other->formulaKind;
    periodType = other->periodType;
    lineName = other->lineName;
    comparison = other->comparison;
}

void CSelectCondition::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The casts fix the stored widths to those of the members read back below; changing one
        // side alone would shift all later fields.
        ar << formulaName << static_cast<LONG>(formulaKind) << static_cast<WORD>(periodType) << lineName
           << static_cast<BYTE>(comparison.kind) << comparison.first << comparison.second;
    } else {
        ar >> formulaName >> formulaKind >> periodType >> lineName >> comparison.kind >> comparison.first >>
            comparison.second;
    }
}

CString CSelectCondition::ComparisonText(const SelectComparison& comparison) {
    CString text;
    CString first = TrimNumberText(comparison.first);
    CString second = TrimNumberText(comparison.second);
    switch (comparison.kind) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
            // Kind 0 with "20" gives "大于20". The case labels keep the index inside the name table.
            text.Format("%s%s", kSelectComparisonNames[comparison.kind], first);
            break;
        case 3:
            text.Format("%s%s与%s之间", kSelectComparisonNames[3], first, second);
            break;
        case 6:
            // Here the first value is a number of periods, cut to a whole number, and the second
            // is the level crossed.
            text.Format("%s%i周期后上穿%s", "", std::atoi(comparison.first), second);
            break;
        case 7:
            text.Format("%s%i周期后下破%s", "", std::atoi(comparison.first), second);
            break;
        default:
            break;
    }
    return text;
}

LPCTSTR CSelectCondition::KindLabel(int kind) {
    switch (kind) {
        case CExpression::kTechnical: return "技术指标";
        case CExpression::kScreening: return "条件选股";
        case CExpression::kSystem: return "交易系统";
        case CExpression::kColouredKLine: return "五彩Ｋ线";
        default: return "";
    }
}

CString CSelectCondition::PeriodName(int type, int* index) {
    // Types count from 1 and the table from 0: type 6 is entry 5, "日线". The default type 64 has no
    // name and gives index -1.
    bool named = type >= 1 && type <= static_cast<int>(kSelectPeriodNames.size());
    if (index != nullptr) *index = named ? type - 1 : -1;
    return named ? CString(kSelectPeriodNames[type - 1]) : CString();
}

CString CSelectCondition::ParameterSuffix() const {
    CFormulaMap* formulas = GlobalFormulaNames().formulas;
    // A missing library, an unknown formula or an entry that is not a CValue all end in an empty
    // suffix.
    auto* formula = formulas != nullptr ? dynamic_cast<CValue*>(formulas->LookupFormula(formulaName, formulaKind))
                                        : nullptr;
    CExpression* expression = formula != nullptr ? formula->GetExpression() : nullptr;
    if (expression == nullptr) return CString();
    // A formula compiled only to be described is released again.
    bool compiledHere = !expression->IsCompiled();
    CString suffix;
    // This call may compile the formula, which is why the compiled state was noted before it.
    if (formula->GetCompiledExpression() != nullptr) {
        CString values = CExpression::ParameterValuesText(*expression);
        if (!values.IsEmpty()) suffix.Format("(%s)", values);
    }
    // Only after the values are in the suffix; a formula that was already compiled stays loaded
    // for its other users.
    if (compiledHere) formula->Unload();
    return suffix;
}

void CSelectCondition::Describe(CString& text, LPCTSTR label) const {
    text.Empty();
    switch (formulaKind) {
        case CExpression::kTechnical:
            if (label != nullptr) {
                text.Format("[%s]%s:%s%s指标线%s%s", PeriodName(periodType), label, formulaName, ParameterSuffix(),
                            lineName, ComparisonText(comparison));
            }
            break;
        case CExpression::kScreening:
        case CExpression::kSystem:
        case CExpression::kColouredKLine:
            if (label != nullptr) {
                text.Format("[%s]%s:%s%s", PeriodName(periodType), label, formulaName, ParameterSuffix());
            }
            break;
        // This kind needs no label: the line reads as formula name, line name in brackets and
        // comparison, without the period.
        case kLineCondition:
            text.Format("%s:[%s]%s", formulaName, lineName, ComparisonText(comparison));
            break;
        default:
            break;
    }
}
