#pragma once
// The menus and accelerator tables of the program's resources, registered
// by the resources library at static initialisation (its text formats are
// in resources/README.md), and the Win32 functions that load them. The
// registry lives in this header alone, so the resources library registers
// without linking the framework. The program has one module: the instance
// argument is accepted and ignored.

#include <cstddef>
#include <map>
#include <mutex>

#include "platform/afx/MenuStructs.h"

namespace plat {

class MenuResources {
public:
    struct Menu {
        UINT id;
        const MENUTEMPLATEITEM* items;
        std::size_t count;
    };
    struct Accelerators {
        UINT id;
        const ACCEL* entries;
        std::size_t count;
    };

    // An id already present keeps its first definition.
    static void RegisterMenu(const Menu& menu) { Register(Data().menus, menu); }
    static void RegisterAccelerators(const Accelerators& table) { Register(Data().accelerators, table); }
    static const Menu* FindMenu(UINT id) { return Find(Data().menus, id); }
    static const Accelerators* FindAccelerators(UINT id) { return Find(Data().accelerators, id); }

    class Registrar {
    public:
        Registrar(const Menu* menus, std::size_t menuCount, const Accelerators* tables, std::size_t tableCount) {
            for (std::size_t i = 0; i < menuCount; ++i) RegisterMenu(menus[i]);
            for (std::size_t i = 0; i < tableCount; ++i) RegisterAccelerators(tables[i]);
        }
    };

private:
    struct Store {
        std::mutex lock;
        std::map<UINT, Menu> menus;
        std::map<UINT, Accelerators> accelerators;
    };

    static Store& Data() {
        static Store store;
        return store;
    }
    template <class T>
    static void Register(std::map<UINT, T>& map, const T& resource) {
        std::lock_guard guard(Data().lock);
        map.emplace(resource.id, resource);
    }
    // Entries are never removed, so the address stays valid.
    template <class T>
    static const T* Find(const std::map<UINT, T>& map, UINT id) {
        std::lock_guard guard(Data().lock);
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
};

}  // namespace plat

// A new menu from a menu resource; null when the id is unknown or the
// name is not a resource number.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// A new menu from a template (MF_END ends each level); null for a
// template that runs past count.
HMENU LoadMenuIndirect(const MENUTEMPLATEITEM* items, std::size_t count);
