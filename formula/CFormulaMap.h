#pragma once
// The name-to-object map of formulas, parameters and variables. It owns
// its objects and also keeps them in an order: insertion order, unless an
// object was inserted at a given position.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"

class CObject;

class CFormulaMap {
public:
    CFormulaMap();
    ~CFormulaMap();
    CFormulaMap(const CFormulaMap&) = delete;
    CFormulaMap& operator=(const CFormulaMap&) = delete;

    int Count() const { return static_cast<int>(order_.size()); }
    // The objects in order.
    const std::vector<CObject*>& Order() const { return order_; }

    // Stores object under name, deleting an object stored there before;
    // the new object goes to the end of the order.
    void Set(const CString& name, std::unique_ptr<CObject> object);
    // As Set, placing the object at position of the order.
    void SetAt(const CString& name, std::unique_ptr<CObject> object, int position);
    CObject* Lookup(const CString& name) const;
    // The name the object is stored under, or empty.
    CString KeyOf(const CObject* object) const;
    // Formulas are stored under their kind character and name.
    CObject* LookupFormula(const CString& name, int kind) const;
    bool RemoveFormula(const CString& name, int kind);
    bool Remove(const CString& name);
    // Deletes every object.
    void Clear();

    // The key character of a formula kind (none for kind 0).
    static CString KindPrefix(int kind);

private:
    std::unordered_map<std::string, std::unique_ptr<CObject>> objects_;
    std::vector<CObject*> order_;
};
