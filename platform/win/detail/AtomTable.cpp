/*
 * Keeps two maps in step under one lock: case-folded name to number, and number to the spelling
 * first registered.
 */
#include "platform/win/detail/AtomTable.h"

#include "platform/base/CString.h"

namespace plat::detail {

std::string AtomTable::FoldCase(std::string_view name) { return CString(name).MakeUpper().str(); }

ATOM AtomTable::Add(std::string_view name) {
    if (name.empty()) return 0;
    std::lock_guard guard(lock_);
    auto [it, added] = byKey_.try_emplace(FoldCase(name), 0);
    if (!added) return it->second;
    // The 16-bit counter wraps from 0xFFFF to 0, which marks the table as full; the entry just
    // inserted is taken out so that the failed name leaves no trace.
    if (next_ == 0) {
        // 0xFFFF was the last number.
        byKey_.erase(it);
        return 0;
    }
    it->second = next_++;
    names_.emplace(it->second, std::string(name));
    return it->second;
}

ATOM AtomTable::Find(std::string_view name) const {
    std::lock_guard guard(lock_);
    auto it = byKey_.find(FoldCase(name));
    return it == byKey_.end() ? 0 : it->second;
}

std::string AtomTable::Name(ATOM atom) const {
    std::lock_guard guard(lock_);
    auto it = names_.find(atom);
    return it == names_.end() ? std::string() : it->second;
}

}  // namespace plat::detail
