#pragma once
// The process-wide table that names in-memory objects by 32-bit ids, for
// records whose 32-bit fields once held an object's address. 0 means none.
// A field holding an id is written to disk as 0 and cleared when read.

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/base/WinTypes.h"

namespace plat {

class ObjectIdTable {
public:
    static ObjectIdTable& Instance();

    // Issues a new id for the object; ids are never reused in a run.
    template <class T>
    DWORD Add(T* object) {
        return AddEntry(object, typeid(T));
    }
    // The object of the id, or null when the id is unknown, removed or
    // names an object of another type.
    template <class T>
    T* Find(DWORD id) const {
        return static_cast<T*>(FindEntry(id, typeid(T)));
    }
    void Remove(DWORD id);

private:
    struct Entry {
        void* object;
        std::type_index type;
    };
    DWORD AddEntry(void* object, std::type_index type);
    void* FindEntry(DWORD id, std::type_index type) const;

    mutable std::mutex lock_;
    std::unordered_map<DWORD, Entry> entries_;
};

}  // namespace plat
