#pragma once
// Objects named by handles the program holds (open searches, open keys):
// each gets a fresh value from the handle counter; thread safe.

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/base/HandleCounter.h"

namespace plat::detail {

template <class HandleType, class Value>
class HandleTable {
public:
    HandleType Add(Value value) {
        std::lock_guard<std::mutex> guard(m_lock);
        DWORD handle = HandleCounter::Next();
        m_values.emplace(handle, std::move(value));
        return HandleType(handle);
    }

    // Calls use(Value&) under the table's lock; false for an unknown handle.
    template <class Use>
    bool With(HandleType handle, Use use) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_values.find(handle.value);
        if (it == m_values.end()) return false;
        use(it->second);
        return true;
    }

    bool Remove(HandleType handle) {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_values.erase(handle.value) > 0;
    }

private:
    std::mutex m_lock;
    std::unordered_map<DWORD, Value> m_values;
};

}  // namespace plat::detail
