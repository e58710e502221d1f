/*
 * Loads the container library, keeps its window-making entry and calls it on request, through one
 * shared loader made at first use.
 */
#include "shell/CBizContnrLib.h"

BOOL CBizContnrLib::Load(LPCTSTR fileName) {
    if (IsLoaded()) return TRUE;
    m_library = std::make_unique<LibraryLoader>(fileName);
    if (!m_library->Load()) {
        m_library.reset();
        return FALSE;
    }
    m_createWindow = m_library->Find<CreateWindowProc>("DLLBizContnr");
    if (m_createWindow && m_library->Find<AnyEntry>("Login")) return TRUE;
    Free();
    return FALSE;
}

HWND CBizContnrLib::CreateBizWindow(HWND parent) {
    if (!m_createWindow) return HWND();
    // The library is not ours: whatever it throws stays here.
    try {
        const HWND window = m_createWindow(parent);
        // Reached only when the call returns, so a throw leaves the earlier handle in place.
        BizContainerWindow() = window;
        return window;
    } catch (...) {
        return HWND();
    }
}

void CBizContnrLib::Free() {
    // Cleared along with the library, so that CreateBizWindow answers 0 instead of calling into
    // freed code.
    m_createWindow = nullptr;
    m_library.reset();
}

CBizContnrLib& GetBizContnrLib() {
    static CBizContnrLib library;
    return library;
}

HWND& BizContainerWindow() {
    static HWND window;
    return window;
}
