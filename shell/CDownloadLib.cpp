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

LONG CDownloadLib::OperatorA(FourTextRecord* request) { return m_operatorA ? m_operatorA(request) : 0; }

CDownloadLib* GetDownloadLib() {
    static CDownloadLib lib;
    lib.Load();
    return &lib;
}
