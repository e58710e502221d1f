/*
 * Loads the zip library once for the process and passes unpacking calls to its entry point,
 * answering 0 when that is absent.
 */
#include "foundation/CZipLib.h"

#include <mutex>

#include "platform/core/LibraryApi.h"

CZipLib::~CZipLib() {
    if (m_module) FreeLibrary(m_module);
}

int CZipLib::Load() {
    if (m_module) return 1;
    m_module = LoadLibrary("ZipDll.dll");
    if (!m_module) return 0;
    m_unZip = reinterpret_cast<UnZipEntry>(GetProcAddress(m_module, "UnZip"));
    // Loading succeeds even without the entry; UnZip checks for that itself.
    return 1;
}

UINT CZipLib::UnZip(LPCSTR archivePath, LPCSTR folder) const {
    if (m_unZip == nullptr) return 0;
    // Whatever goes wrong inside the library is a failed unpacking.
    try {
        return m_unZip(archivePath, folder);
    } catch (...) {
        return 0;
    }
}

CZipLib& GetZipLib() {
    static CZipLib binding;
    static std::once_flag loaded;
    // A failed load is not tried again here.
    std::call_once(loaded, [] { binding.Load(); });
    return binding;
}
