/*
 * Passes the Windows-style library calls on to the shared LibraryRegistry, handling just the
 * program's own module handle and ordinal entries itself.
 */
#include "platform/core/LibraryApi.h"

#include <cstdint>

#include "platform/base/HandleCounter.h"
#include "platform/sys/LastErrorApi.h"

namespace {

HMODULE ProgramModule() {
    static const HMODULE program(plat::HandleCounter::Next());
    return program;
}

}  // namespace

HMODULE LoadLibrary(LPCSTR name) { return plat::LibraryRegistry::Instance().Load(name ? name : ""); }

FARPROC GetProcAddress(HMODULE module, LPCSTR entry) {
    // An ordinal is a small number in pointer form, so it must be turned away before Find reads it
    // as text.
    if (reinterpret_cast<std::uintptr_t>(entry) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return plat::LibraryRegistry::Instance().Find(module, entry);
}

BOOL FreeLibrary(HMODULE module) { return plat::LibraryRegistry::Instance().Free(module); }

HMODULE GetModuleHandle(LPCSTR name) {
    if (name == nullptr) return ProgramModule();
    return plat::LibraryRegistry::Instance().Loaded(name);
}
