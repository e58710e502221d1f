/*
 * Turns library names into counted handles, each backed by a table of registered entry points or
 * by a shared file opened with dlopen. Load picks the source and AddLoad issues or reuses the
 * handle, which Find and Free then look up through FindModule. One mutex guards the maps: AddLoad
 * and FindModule rely on their caller holding it, while OpenFile touches no map and runs without
 * it.
 */
#include "platform/core/LibraryRegistry.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/HandleCounter.h"
#include "platform/core/LibraryApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProgramFolder.h"

namespace plat {
namespace {

// Both separators count, so "C:\App/Zip.dll" gives "Zip.dll"; a name ending in a separator gives
// empty text.
std::string_view BareLibraryName(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool IsRegularHostFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

struct LibraryRegistry::StandIn {
    std::string name;
    std::unordered_map<std::string, FARPROC> entries;
};

struct LibraryRegistry::Module {
    std::string key;
    std::string name;  // bare file name, as GetModuleHandle compares it
    // Points into standIns_, whose entries are never erased and sit behind unique_ptr, so it stays
    // valid while that map grows. A module has either this or shared set, and Find chooses its
    // lookup by it.
    const StandIn* standIn = nullptr;
    void* shared = nullptr;  // dlopen handle; plug-ins stay mapped for the run
    int loads = 0;
};

LibraryRegistry::LibraryRegistry() = default;
LibraryRegistry::~LibraryRegistry() = default;

LibraryRegistry& LibraryRegistry::Instance() {
    // Being local to the function, the registry is built on first use, so registrars in other
    // source files can reach it during static initialisation whatever their order.
    static LibraryRegistry registry;
    return registry;
}

void LibraryRegistry::RegisterEntry(std::string_view library, std::string_view entry, FARPROC address) {
    std::lock_guard guard(lock_);
    // The first spelling of a library stays its name, as later ones differing in case find the
    // same slot. Registering an entry again replaces its address.
    auto& standIn = standIns_[std::string(library)];
    if (!standIn) standIn = std::make_unique<StandIn>(StandIn{std::string(library), {}});
    standIn->entries[std::string(entry)] = address;
}

HMODULE LibraryRegistry::Load(std::string_view name) {
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    {
        std::lock_guard guard(lock_);
        auto it = standIns_.find(std::string(BareLibraryName(name)));
        if (it != standIns_.end()) {
            auto module = std::make_unique<Module>();
            module->key = it->second->name;
            module->name = it->second->name;
            module->standIn = it->second.get();
            return AddLoad(std::move(module));
        }
    }
    // Runs with the lock released because dlopen executes the library's initialisers; one that
    // registers entries here would otherwise deadlock on the mutex.
    auto module = OpenFile(name);
    if (!module) return nullptr;
    std::lock_guard guard(lock_);
    return AddLoad(std::move(module));
}

// Counts a load of the module's library: the handle it already has, or a
// new one for this module.
HMODULE LibraryRegistry::AddLoad(std::unique_ptr<Module> module) {
    // For a library already loaded, the module passed in is discarded and the first one keeps
    // counting.
    auto known = loadedByKey_.find(module->key);
    if (known != loadedByKey_.end()) {
        ++modules_.at(known->second)->loads;
        return HMODULE(known->second);
    }
    DWORD value = HandleCounter::Next();
    if (value == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    module->loads = 1;
    // The key is copied into this map before the next line moves the module away.
    loadedByKey_.emplace(module->key, value);
    modules_.emplace(value, std::move(module));
    return HMODULE(value);
}

std::unique_ptr<LibraryRegistry::Module> LibraryRegistry::OpenFile(std::string_view name) const {
    std::vector<std::string> candidates;
    // Equal sizes mean that no folder was cut off. "zip.dll" is thus tried in the program folder
    // first, then as given; a name with a folder is tried only as given.
    if (BareLibraryName(name).size() == name.size()) {
        candidates.push_back(std::string(ProgramFolder::kVirtualFolder) + std::string(name));
    }
    candidates.emplace_back(name);
    for (const std::string& candidate : candidates) {
        std::filesystem::path host = HostPath(candidate);
        if (!IsRegularHostFile(host)) continue;
        // RTLD_NOW reports unresolved functions here rather than at their first call. A file that
        // exists but will not open ends the search, so the next candidate is not tried.
        void* shared = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (shared == nullptr) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        auto module = std::make_unique<Module>();
        module->key = host.string();
        module->name = std::string(BareLibraryName(candidate));
        module->shared = shared;
        return module;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

LibraryRegistry::Module* LibraryRegistry::FindModule(HMODULE module) const {
    auto it = modules_.find(module.value);
    return it == modules_.end() ? nullptr : it->second.get();
}

FARPROC LibraryRegistry::Find(HMODULE module, std::string_view entry) const {
    std::lock_guard guard(lock_);
    const Module* found = FindModule(module);
    FARPROC address = nullptr;
    if (found && found->standIn) {
        auto it = found->standIn->entries.find(std::string(entry));
        if (it != found->standIn->entries.end()) address = it->second;
    } else if (found) {
        address = reinterpret_cast<FARPROC>(dlsym(found->shared, std::string(entry).c_str()));
    }
    // The error tells an unknown handle from a known library that lacks the entry.
    if (address == nullptr) SetLastError(found ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return address;
}

bool LibraryRegistry::Free(HMODULE module) {
    std::lock_guard guard(lock_);
    Module* found = FindModule(module);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Two loads need two frees: the first takes the count from 2 to 1, the second to 0. The key
    // must be erased first, since found is destroyed along with its modules_ entry.
    if (--found->loads == 0) {
        loadedByKey_.erase(found->key);
        modules_.erase(module.value);
    }
    return true;
}

std::vector<std::string> LibraryRegistry::StandInNames() const {
    std::vector<std::string> names;
    {
        std::lock_guard guard(lock_);
        for (const auto& [key, standIn] : standIns_) names.push_back(standIn->name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

HMODULE LibraryRegistry::Loaded(std::string_view name) const {
    std::lock_guard guard(lock_);
    for (const auto& [value, module] : modules_) {
        if (detail::NoCaseTextEqual{}(module->name, BareLibraryName(name))) return HMODULE(value);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

}  // namespace plat
