#pragma once
// The loader of the trading window library "kxjy.dll", which lies outside
// the program: the page view that hosts the trading window creates it
// through CreateJyWindow and keeps it here. Main thread only.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "shell/LibraryLoader.h"

inline constexpr LPCTSTR kTradeWindowModule = "kxjy.dll";

class CTradeWindowLib {
public:
    explicit CTradeWindowLib(LPCTSTR library = kTradeWindowModule) : m_library(library) {}

    // TRUE when loaded already; else loads the library (FALSE when that
    // fails) and looks its entry point up.
    BOOL Load();
    // The trading window made for the host (0 while missing), kept in m_hWndTrade.
    HWND CreateJyWindow(HWND host, LONG_PTR value);

    HWND m_hWndTrade;

private:
    using CreateJyWindowProc = HWND (*)(HWND host, LONG_PTR value);

    LibraryLoader m_library;
    CreateJyWindowProc m_createJyWindow = nullptr;
};
