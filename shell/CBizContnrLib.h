#pragma once
// The loader of the business container library "BizContnr.dll", which lies
// outside the program: its window is where orders are entered, hosted by
// the order bar (and made without a parent by the consulting service).
// One loader serves the whole program and the library stays loaded once
// it is; the business window made last is kept program-wide. The
// library's login entries are called nowhere: only whether it has Login
// counts. Main thread only.

#include <memory>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "shell/LibraryLoader.h"

inline constexpr LPCTSTR kBizContnrModule = "BizContnr.dll";

class CBizContnrLib {
public:
    CBizContnrLib() = default;
    ~CBizContnrLib() { Free(); }
    CBizContnrLib(const CBizContnrLib&) = delete;
    CBizContnrLib& operator=(const CBizContnrLib&) = delete;

    // TRUE when a library is loaded already, whatever the name. Else loads
    // the library of the name: TRUE when it has DLLBizContnr and Login;
    // FALSE, the library freed, when it lacks them or cannot be loaded.
    BOOL Load(LPCTSTR fileName);
    BOOL IsLoaded() const { return m_library && m_library->IsLoaded(); }
    // The window DLLBizContnr makes under the parent (0: none), kept as the
    // program's business window; 0, the kept window left alone, when the
    // entry is missing or fails.
    HWND CreateBizWindow(HWND parent);
    // Forgets the entry points and frees the library.
    void Free();

private:
    using CreateWindowProc = HWND (*)(HWND parent);
    using AnyEntry = void (*)();

    std::unique_ptr<LibraryLoader> m_library;
    CreateWindowProc m_createWindow = nullptr;
};

CBizContnrLib& GetBizContnrLib();
// The business window made last, 0 while none was made; the handle stays
// when its window goes.
HWND& BizContainerWindow();
