#pragma once
// The settings' formula table filled with the system formulas, as the
// program's start fills it, for the scope's life: what it added goes
// again at its end.

#include <algorithm>
#include <vector>

#include "formula/CFormulaMap.h"
#include "formula/FormulaSystemFormulas.h"
#include "formula/PublicFormulaObjects.h"

namespace formulatest {

class SystemFormulaScope {
public:
    SystemFormulaScope() {
        std::vector<CString> before;
        if (const CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0)) {
            for (CObject* entry : table->Order()) before.push_back(table->KeyOf(entry));
        }
        FillSettingsFormulaTable();
        const CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0);
        for (CObject* entry : table->Order()) {
            const CString key = table->KeyOf(entry);
            if (std::find(before.begin(), before.end(), key) == before.end()) added_.push_back(key);
        }
    }
    ~SystemFormulaScope() {
        CFormulaMap* table = GetPublicFormulaObjects().GetFormulaTable(0);
        for (const CString& key : added_) table->Remove(key);
    }
    SystemFormulaScope(const SystemFormulaScope&) = delete;
    SystemFormulaScope& operator=(const SystemFormulaScope&) = delete;

private:
    std::vector<CString> added_;
};

}  // namespace formulatest
