#pragma once
// The loader of the formula manager library "CompMan.dll" (the formula
// manager, its editor and trees, and the keyboard spirit). Every call
// answers 0, or does nothing, while the library or its entry point is
// missing. Main thread only.

#include "outside/compman/CompManEntries.h"
#include "platform/base/WinTypes.h"
#include "shell/LibraryLoader.h"

class CCompManLib {
public:
    explicit CCompManLib(LPCTSTR library = kCompManModule) : m_library(library) {}

    // TRUE when loaded already; else loads the library (FALSE when that
    // fails) and looks its seven entry points up.
    BOOL Load();
    // Frees the library and forgets its entry points; a later use loads
    // it again.
    void Unload();
    void CloseCompile(LONG_PTR arg);
    // Loads the library first when the entry point is not known yet.
    LRESULT OpenExpress(LONG_PTR code, CompManRequest* request);
    LRESULT OpenCompile(HWND window, LONG_PTR kind, LONG_PTR mode);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void SetControlColor(LONG_PTR value, const COLORREF* colours);
    CExpression* FindExpression(LPCSTR name);

private:
    LibraryLoader m_library;
    ZelCloseCompileProc m_closeCompile = nullptr;
    ZelOpenExpressProc m_openExpress = nullptr;
    ZelOpenCompileProc m_openCompile = nullptr;
    ZelOnMessageProc m_onMessage = nullptr;
    KxShowExpressionProc m_showExpression = nullptr;
    KxFindExpressionProc m_findExpression = nullptr;
    CompManSetControlColorProc m_setControlColor = nullptr;
};

// The program's loader, made before start-up; never null.
CCompManLib* GetCompManLib();
// Puts a loader in its place (tests bind a library of their own) and
// answers the one before; null restores the program's.
CCompManLib* SetCompManLib(CCompManLib* lib);
