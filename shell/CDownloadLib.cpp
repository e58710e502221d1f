/*
 * Binds the download library's entry points at run time and shares one loader across the program.
 */
#include "shell/CDownloadLib.h"

BOOL CDownloadLib::Load() {
    if (m_library.IsLoaded()) return TRUE;
    if (!m_library.Load()) return FALSE;
    m_zelStart = m_library.Find<plat::ZelStartProc>("ZelStart");
    m_zelEnd = m_library.Find<plat::ZelEndProc>("ZelEnd");
    m_operatorA = m_library.Find<plat::OperatorAProc>("OperatorA");
    m_zelSetOption = m_library.Find<plat::ZelSetOptionProc>("ZelSetOption");
    return TRUE;
}

void CDownloadLib::Unload() {
    // The pointers are cleared along with the library, since they would otherwise lead into
    // unloaded code.
    m_library.Free();
    m_zelStart = nullptr;
    m_zelEnd = nullptr;
    m_operatorA = nullptr;
    m_zelSetOption = nullptr;
}

LONG CDownloadLib::OperatorA(FourTextRecord* request) { return m_operatorA ? m_operatorA(request) : 0; }

namespace {

CDownloadLib& ProgramDownloadLib() {
    static CDownloadLib lib;
    return lib;
}

}  // namespace

CDownloadLib* GetDownloadLib() {
    CDownloadLib& lib = ProgramDownloadLib();
    // The result is ignored: callers get the loader even after a failed load, and the next request
    // tries again.
    lib.Load();
    return &lib;
}

void ReleaseDownloadLib() { ProgramDownloadLib().Unload(); }
