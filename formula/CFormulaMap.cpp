/*
 * Keeps named objects in a hash map that owns them, beside a vector of plain pointers that holds
 * their order. Storing and removing change both together, so the count matches what is owned.
 * Formulas use the same storage, with a kind prefix before the name.
 */
#include "formula/CFormulaMap.h"

#include <algorithm>

#include "platform/core/CObject.h"

CFormulaMap::CFormulaMap() = default;
CFormulaMap::~CFormulaMap() = default;

void CFormulaMap::Set(const CString& name, std::unique_ptr<CObject> object) {
    SetAt(name, std::move(object), -1);
}

// The old object is removed first, so position counts without it, and a null object just deletes
// the name. A negative or too large position means the end.
void CFormulaMap::SetAt(const CString& name, std::unique_ptr<CObject> object, int position) {
    Remove(name);
    if (!object) return;
    int count = Count();
    auto at = position < 0 || position > count ? order_.end() : order_.begin() + position;
    order_.insert(at, object.get());
    objects_[name.str()] = std::move(object);
}

CObject* CFormulaMap::Lookup(const CString& name) const {
    auto found = objects_.find(name.str());
    return found != objects_.end() ? found->second.get() : nullptr;
}

CString CFormulaMap::KeyOf(const CObject* object) const {
    for (const auto& [name, stored] : objects_) {
        if (stored.get() == object) return CString(name);
    }
    return CString();
}

CObject* CFormulaMap::LookupFormula(const CString& name, int kind) const {
    return Lookup(KindPrefix(kind) + name);
}

bool CFormulaMap::RemoveFormula(const CString& name, int kind) { return Remove(KindPrefix(kind) + name); }

bool CFormulaMap::Remove(const CString& name) {
    auto found = objects_.find(name.str());
    if (found == objects_.end()) return false;
    // The order entry is found through the owning pointer, so it must go before the object is
    // deleted.
    order_.erase(std::find(order_.begin(), order_.end(), found->second.get()));
    objects_.erase(found);
    return true;
}

void CFormulaMap::Clear() {
    order_.clear();
    objects_.clear();
}

// The digits do not follow the kind numbers: a formula MA of kind 2 is looked up as 3MA.
CString CFormulaMap::KindPrefix(int kind) {
    switch (kind) {
        case 0: return CString();
        case 1: return CString("1");
        case 2: return CString("3");
        case 4: return CString("2");
        case 8: return CString("4");
        case 16: return CString("6");
        case 17: return CString("5");
        default: return CString(static_cast<TCHAR>(kind));
    }
}
