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
    HWND window;
    if (m_createWindow) {
        // The library is not ours: whatever it throws stays here.
        try {
            window = m_createWindow(parent);
        } catch (...) {
            window = HWND();
        }
    }
    BizContainerWindow() = window;
    return window;
}

void CBizContnrLib::Free() {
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
