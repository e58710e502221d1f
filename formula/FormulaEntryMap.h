#pragma once
// A name map of formula entries it does not own, with the entries also in
// the order they were stored. The common indicator list is one; unlike
// CFormulaMap, emptying it leaves the entries alone.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"

class CValue;

class FormulaEntryMap {
public:
    CValue* Lookup(const CString& name) const;
    // Formulas are stored under their kind character and name.
    CValue* LookupFormula(const CString& name, int kind) const;
    // Stores entry under name at the end of the order, taking the entry
    // stored there before out of the order.
    void SetEntry(const CString& name, CValue* entry);
    // Takes every occurrence of entry out of the order.
    void RemoveFromOrder(const CValue* entry);
    // Forgets the name; its entry stays in the order. Whether it was there.
    bool RemoveName(const CString& name);
    bool RemoveFormula(const CString& name, int kind);
    void RemoveAllEntries();

    const std::vector<CValue*>& Order() const { return order_; }

private:
    std::unordered_map<std::string, CValue*> entries_;
    std::vector<CValue*> order_;
};
