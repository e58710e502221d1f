#pragma once
// Names turned into 16-bit numbers from 0xC000 up, in order of first
// registration; a name already known (compared without regard to ASCII
// case) keeps its number. Thread safe; numbers are never released.

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class AtomTable {
public:
    static constexpr ATOM kFirst = 0xC000;

    // The number of the name; 0 for an empty name or when 0xFFFF is spent.
    ATOM Add(std::string_view name);
    // The number of a registered name, or 0.
    ATOM Find(std::string_view name) const;
    // The name as first registered; empty for an unknown number.
    std::string Name(ATOM atom) const;

    // The key under which names compare: ASCII letters upper-cased, never
    // the trail byte of a double-byte character.
    static std::string FoldCase(std::string_view name);

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, ATOM> byKey_;
    std::unordered_map<ATOM, std::string> names_;
    ATOM next_ = kFirst;
};

}  // namespace plat::detail
