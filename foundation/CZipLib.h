#pragma once
// The binding to the zip library "ZipDll.dll", which lies outside the
// program and is loaded at run time. Of its entry points the program calls
// only "UnZip"; without the library or the entry every unpacking answers 0
// and the callers go on without the unpacked files.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CZipLib {
public:
    CZipLib() = default;
    CZipLib(const CZipLib&) = delete;
    CZipLib& operator=(const CZipLib&) = delete;
    // Releases the library.
    ~CZipLib();

    // 1 when the library is loaded (at once when it already was), else 0.
    int Load();
    // "UnZip": nonzero when the archive was unpacked into the folder. Entry
    // names are reduced to places inside the folder; the others are
    // skipped. Callers check first that the archive is readable and the
    // folder exists.
    UINT UnZip(LPCSTR archivePath, LPCSTR folder) const;

private:
    using UnZipEntry = UINT (*)(LPCSTR, LPCSTR);

    HMODULE m_module{};
    UnZipEntry m_unZip = nullptr;
};

// The process-wide binding, loaded on the first call and kept until the
// process ends.
CZipLib& GetZipLib();
