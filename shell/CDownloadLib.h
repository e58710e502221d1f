#pragma once
// The loader of the download library "Download.dll". The page frame calls
// ZelStart, ZelEnd and ZelSetOption through the entry points directly;
// OperatorA has a wrapper. Every call answers 0 while the library or its
// entry point is missing. Main thread only.

#include "platform/base/WinTypes.h"
#include "platform/net/DownloadApi.h"
#include "shell/LibraryLoader.h"

class CDownloadLib {
public:
    explicit CDownloadLib(LPCTSTR library = plat::kDownloadModule) : m_library(library) {}

    // TRUE when loaded already; else loads the library (FALSE when that
    // fails) and looks its four entry points up.
    BOOL Load();
    // Frees the library and forgets its entry points.
    void Unload();
    LONG OperatorA(FourTextRecord* request);

    plat::ZelStartProc m_zelStart = nullptr;
    plat::ZelEndProc m_zelEnd = nullptr;
    plat::OperatorAProc m_operatorA = nullptr;
    plat::ZelSetOptionProc m_zelSetOption = nullptr;

private:
    LibraryLoader m_library;
};

// The program's loader, made and loaded on first use.
CDownloadLib* GetDownloadLib();
// Frees the program's library when it is loaded; the next use above loads
// it again.
void ReleaseDownloadLib();
