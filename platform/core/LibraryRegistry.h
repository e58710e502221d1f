#pragma once
// The named libraries of the program. Stand-in modules (our own versions
// of the libraries the program loads by name) register their entry points
// at static initialisation; a name that no stand-in answers is looked for
// as a real shared library file (information plug-ins) and opened with
// dlopen. An absent library or entry answers null, as a failed load does.
// Library names compare without regard to ASCII case and by their bare file
// name; entry names compare exactly. Thread safe.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/core/detail/NoCaseText.h"

// Entry points are cast to their real type by the caller; this type
// converts to any function pointer type without a warning.
using FARPROC = void (*)();

namespace plat {

class LibraryRegistry {
public:
    static LibraryRegistry& Instance();

    void RegisterEntry(std::string_view library, std::string_view entry, FARPROC address);

    // LoadLibrary: the stand-in of the bare name, else the file (a name
    // without a folder is looked for in the program folder, then the
    // current directory). Loading a library again gives the same handle
    // and counts; null with the last error set on failure.
    HMODULE Load(std::string_view name);
    // GetProcAddress: null for an unknown handle or entry.
    FARPROC Find(HMODULE module, std::string_view entry) const;
    // FreeLibrary: the handle dies when its last load is freed.
    bool Free(HMODULE module);
    // GetModuleHandle: a loaded library by name, without counting a load.
    HMODULE Loaded(std::string_view name) const;
    // The names of the stand-in modules, sorted.
    std::vector<std::string> StandInNames() const;

    // Registers one entry point of a stand-in module at static init:
    //   static const plat::LibraryRegistry::EntryRegistrar
    //       kUnZip("ZipDll.dll", "UnZip", &ZipDllUnZip);
    class EntryRegistrar {
    public:
        template <class R, class... Args>
        EntryRegistrar(const char* library, const char* entry, R (*address)(Args...)) {
            Instance().RegisterEntry(library, entry, reinterpret_cast<FARPROC>(address));
        }
    };

private:
    struct StandIn;
    struct Module;

    LibraryRegistry();
    ~LibraryRegistry();
    HMODULE AddLoad(std::unique_ptr<Module> module);
    std::unique_ptr<Module> OpenFile(std::string_view name) const;
    Module* FindModule(HMODULE module) const;

    mutable std::mutex lock_;
    std::unordered_map<std::string, std::unique_ptr<StandIn>, detail::NoCaseTextHash, detail::NoCaseTextEqual> standIns_;
    // Loaded libraries by handle value, and handle values by library key
    // (the stand-in name or the file on disk).
    std::unordered_map<DWORD, std::unique_ptr<Module>> modules_;
    std::unordered_map<std::string, DWORD, detail::NoCaseTextHash, detail::NoCaseTextEqual> loadedByKey_;
};

}  // namespace plat
