#pragma once
// The tool bars of the program's resources, registered by the resources
// library at static initialisation (the text format is in
// resources/README.md): the size of the buttons' images and their
// commands in order, 0 for a separator. The images are the bitmap of the
// same id (CToolBar::LoadToolBar). The registry lives in this header
// alone, so the resources library registers without linking the
// framework.

#include <cstddef>
#include <map>
#include <mutex>

#include "platform/base/WinTypes.h"

namespace plat {

class ToolBarResources {
public:
    struct ToolBar {
        UINT id;
        int width;
        int height;
        const UINT* items;
        std::size_t count;
    };

    // An id already present keeps its first definition.
    static void Register(const ToolBar& toolBar) {
        std::lock_guard guard(Data().lock);
        Data().toolBars.emplace(toolBar.id, toolBar);
    }
    // Entries are never removed, so the address stays valid.
    static const ToolBar* Find(UINT id) {
        std::lock_guard guard(Data().lock);
        const auto it = Data().toolBars.find(id);
        return it == Data().toolBars.end() ? nullptr : &it->second;
    }

    class Registrar {
    public:
        Registrar(const ToolBar* toolBars, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) Register(toolBars[i]);
        }
    };

private:
    struct Store {
        std::mutex lock;
        std::map<UINT, ToolBar> toolBars;
    };

    static Store& Data() {
        static Store store;
        return store;
    }
};

}  // namespace plat
