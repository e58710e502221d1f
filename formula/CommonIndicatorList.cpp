/*
 * Holds the ordered list of common indicators in memory and mirrors it as one text value in the
 * application profile. Changes arrive as command characters in LoadIndicatorList, and each command
 * that edits the list rewrites the stored value from the list as it then stands.
 * RestoreCommonIndicators goes the other way, feeding the stored names through the same
 * AddIndicator. It has to run before the first edit, which would otherwise overwrite the stored
 * names with a list that lacks them.
 */
#include "formula/CommonIndicatorList.h"

#include <vector>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/FormulaText.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"

namespace {

constexpr char kIndicatorSection[] = "日线分析";
constexpr char kBottomIndicatorsKey[] = "底部技术指标列表";
constexpr char kCommonListSection[] = "常用指标";
constexpr char kCommonListKey[] = "指标列表";

// The cast is unchecked, so a non-null entry must really be a CValue.
CExpression* ExpressionOf(CObject* entry) {
    return entry != nullptr ? static_cast<CValue*>(entry)->GetExpression() : nullptr;
}

CString NameOf(CValue* entry) {
    const CExpression* expression = entry != nullptr ? entry->GetExpression() : nullptr;
    return expression != nullptr ? expression->GetName() : CString();
}

// Null items, entries without an expression and other kinds are dropped quietly, so a failed
// lookup can be passed straight in. A key already listed keeps its present entry.
void AddIndicator(CObject* item) {
    CExpression* expression = ExpressionOf(item);
    if (expression == nullptr || expression->GetKind() != CExpression::kTechnical) return;
    const CString key = expression->GetKeyName();
    expression->SetFlags(CExpression::kCommonIndicator);
    if (GetFormulaMap().Lookup(key) == nullptr) GetFormulaMap().SetEntry(key, static_cast<CValue*>(item));
}

void RemoveIndicator(CObject* item) {
    CExpression* expression = ExpressionOf(item);
    if (expression == nullptr) return;
    FormulaEntryMap& list = GetFormulaMap();
    // The listed entry is found by name and kind, so item need not be the same object. It is
    // fetched before RemoveFormula because RemoveFromOrder needs its pointer: the keyed entries
    // and the order are cleared separately.
    CValue* found = list.LookupFormula(expression->GetName(), expression->GetKind());
    if (found == nullptr) return;
    expression->ClearFlags(CExpression::kCommonIndicator);
    list.RemoveFormula(expression->GetName(), expression->GetKind());
    list.RemoveFromOrder(found);
}

// The name goes to the end of the remembered names, once.
void RecordBottomIndicator(const CExpression& expression) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return;
    const CString name = expression.GetName();
    std::vector<CString> pieces;
    TokenizeToArray(profile->GetProfileString(kIndicatorSection, kBottomIndicatorsKey, ""), ";", pieces);
    // With "KDJ;RSI;MACD;" stored and the name "RSI", the loop keeps "KDJ;MACD;" and the result is
    // "KDJ;MACD;RSI;". The comparison ignores case, so "rsi" would also replace "RSI".
    CString value;
    for (const CString& piece : pieces) {
        if (!piece.IsEmpty() && piece.CompareNoCase(name) != 0) value += piece + ";";
    }
    value += name + ";";
    profile->WriteProfileString(kIndicatorSection, kBottomIndicatorsKey, value);
}

// The list's names in order, each followed by ";".
void KeepCommonList() {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return;
    CString value;
    // An entry without an expression leaves a bare ";", which a restore skips as an empty name.
    for (CValue* entry : GetFormulaMap().Order()) value += NameOf(entry) + ";";
    profile->WriteProfileString(kCommonListSection, kCommonListKey, value);
}

void ForgetBottomIndicators() {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        // The null key drops the whole section, so any other value kept there goes too; the common
        // list survives because it has its own section.
        profile->WriteProfileString(kIndicatorSection, nullptr, nullptr);
    }
}

}  // namespace

FormulaEntryMap& GetFormulaMap() {
    static FormulaEntryMap list;
    return list;
}

// The command decides which type item must have, as no cast here is checked.
int LoadIndicatorList(CObject* item, int, int, char command) {
    switch (command) {
        case '+':
            AddIndicator(item);
            KeepCommonList();
            break;
        case '-':
            RemoveIndicator(item);
            KeepCommonList();
            break;
        case '&':
            if (item == nullptr) return 0;
            RecordBottomIndicator(*static_cast<CExpression*>(item));
            break;
        case '!': ForgetBottomIndicators(); break;
        case 'd':
            GetFormulaMap().RemoveAllEntries();
            // Stores an empty value, so the next restore adds nothing.
            KeepCommonList();
            break;
        default: break;
    }
    return 1;
}

int RestoreCommonIndicators(const CFormulaMap& formulas) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return 0;
    std::vector<CString> names;
    TokenizeToArray(profile->GetProfileString(kCommonListSection, kCommonListKey, ""), ";", names);
    // Counting by the growth of the order leaves out names that were skipped or already listed.
    // The profile is not rewritten here, so a skipped name stays stored until the next edit.
    const std::size_t before = GetFormulaMap().Order().size();
    for (const CString& name : names) {
        if (!name.IsEmpty()) AddIndicator(formulas.LookupFormula(name, CExpression::kTechnical));
    }
    return static_cast<int>(GetFormulaMap().Order().size() - before);
}

CString GetCommonIndicatorName(int index) {
    const std::vector<CValue*>& order = GetFormulaMap().Order();
    // Tested while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= static_cast<int>(order.size())) return CString();
    return NameOf(order[static_cast<std::size_t>(index)]);
}

CString GetAdjacentIndicatorName(const CString& current, bool forward) {
    const std::vector<CValue*>& order = GetFormulaMap().Order();
    if (order.empty()) return CString();
    // The end a search falls back to: the first entry backward, the last forward.
    CValue* const fallback = forward ? order.back() : order.front();
    const std::size_t count = order.size();
    for (std::size_t at = 0; at < count; ++at) {
        const CExpression* expression = order[at]->GetExpression();
        if (expression == nullptr || expression->GetName().CompareNoCase(current) != 0) continue;
        // With three entries, forward from 2 gives 3 % 3 = 0 and backward from 0 gives (0 + 3 - 1)
        // % 3 = 2. Adding count first keeps the unsigned index from going below zero.
        CValue* neighbour = order[forward ? (at + 1) % count : (at + count - 1) % count];
        return neighbour->GetExpression() != nullptr ? NameOf(neighbour) : NameOf(fallback);
    }
    return NameOf(fallback);
}
