/*
 * Loads a library at run time and calls its load entry point when found.
 */
#include "shell/CResourceDllLib.h"

void CResourceDllLib::Run(LPCTSTR programFolder) {
    if (m_library.Load()) {
        m_getFile = m_library.Find<ZelGetFileProc>("ZelGetFile");
        m_load = m_library.Find<ZelLoadProc>("ZelLoad");
    }
    if (m_load) m_load(programFolder, 0);
}
