#pragma once
// Walk positions (POSITION) over the framework's vectors of views,
// documents and templates: the index plus one, so that null ends a walk.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Position.h"

namespace plat::detail {

class IndexPosition {
public:
    template <class T>
    static POSITION First(const std::vector<T>& items) {
        return items.empty() ? nullptr : At(0);
    }
    // The item at pos; pos moves on (null after the last, or when pos no
    // longer lies inside the vector).
    template <class T>
    static T Next(const std::vector<T>& items, POSITION& pos) {
        const std::size_t index = reinterpret_cast<std::uintptr_t>(pos) - 1;
        if (!pos || index >= items.size()) {
            pos = nullptr;
            return T{};
        }
        pos = index + 1 < items.size() ? At(index + 1) : nullptr;
        return items[index];
    }

private:
    static POSITION At(std::size_t index) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1)); }
};

}  // namespace plat::detail
