#pragma once
// The resource library "ResourceDll.dll", which lies outside the program
// and runs once at start-up: ZelLoad gets the program folder. A missing
// library or entry point is skipped.

#include "platform/base/WinTypes.h"
#include "shell/LibraryLoader.h"

inline constexpr LPCTSTR kResourceModule = "ResourceDll.dll";

class CResourceDllLib {
public:
    explicit CResourceDllLib(LPCTSTR library = kResourceModule) : m_library(library) {}

    // Loads the library and looks ZelGetFile and ZelLoad up; then hands
    // ZelLoad the program folder. The library stays loaded until the
    // loader goes.
    void Run(LPCTSTR programFolder);

private:
    using ZelGetFileProc = LONG (*)(LPCSTR name, LPSTR buffer, LONG size);
    using ZelLoadProc = LONG (*)(LPCSTR folder, LONG_PTR value);

    LibraryLoader m_library;
    ZelGetFileProc m_getFile = nullptr;
    ZelLoadProc m_load = nullptr;
};
