/*
 * Keeps a hash map for finding entries by name beside a vector for their order. Only SetEntry and
 * RemoveAllEntries update both; to drop one entry fully, look up its pointer first, then call
 * RemoveFromOrder and RemoveName.
 */
#include "formula/FormulaEntryMap.h"

#include <algorithm>

#include "formula/CFormulaMap.h"

CValue* FormulaEntryMap::Lookup(const CString& name) const {
    auto found = entries_.find(name.str());
    return found != entries_.end() ? found->second : nullptr;
}

CValue* FormulaEntryMap::LookupFormula(const CString& name, int kind) const {
    return Lookup(CFormulaMap::KindPrefix(kind) + name);
}

// Storing again moves to the end: A, B, then A under its old name leaves B, A.
void FormulaEntryMap::SetEntry(const CString& name, CValue* entry) {
    if (CValue* old = Lookup(name)) {
        RemoveFromOrder(old);
        RemoveName(name);
    }
    entries_[name.str()] = entry;
    order_.push_back(entry);
}

void FormulaEntryMap::RemoveFromOrder(const CValue* entry) { std::erase(order_, entry); }

bool FormulaEntryMap::RemoveName(const CString& name) { return entries_.erase(name.str()) != 0; }

bool FormulaEntryMap::RemoveFormula(const CString& name, int kind) {
    return RemoveName(CFormulaMap::KindPrefix(kind) + name);
}

void FormulaEntryMap::RemoveAllEntries() {
    entries_.clear();
    order_.clear();
    order_.shrink_to_fit();
}
