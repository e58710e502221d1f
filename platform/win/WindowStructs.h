/*
 * Plain records and callback signatures that carry the arguments of window calls, messages and
 * hooks, with size fields preset to the size of their own record so that a default-constructed one
 * already passes a size check.
 */
#pragma once
// The records and callback types of the window manager's Win32 interface.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};
using LPWNDCLASS = WNDCLASS*;

struct WNDCLASSEX {
    // sizeof may name the struct inside itself because a default member initialiser is compiled as
    // if the struct were complete.
    UINT cbSize = sizeof(WNDCLASSEX);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
    HICON hIconSm;
};
using LPWNDCLASSEX = WNDCLASSEX*;

// Height comes before width and y before x, so a positional initialiser must give cy, cx, y, x in
// that order.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};
using LPWINDOWPOS = WINDOWPOS*;

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Eleven 32-bit fields, as stored by the program.
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
// Three UINTs take 12 bytes, two POINTs 16 and the RECT 16, which makes 44. A field added or
// widened here would change the layout of records already stored, so the build stops.
static_assert(sizeof(WINDOWPLACEMENT) == 44);

struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack;
    DWORD dwHoverTime = 0;
};

struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode = 0;
    ULONG_PTR dwExtraInfo = 0;
};

struct CBT_CREATEWND {
    // Points at a record held elsewhere, so a change made through it is seen by whoever owns that
    // record.
    CREATESTRUCT* lpcs = nullptr;
    HWND hwndInsertAfter;
};

struct CBTACTIVATESTRUCT {
    BOOL fMouse = FALSE;
    HWND hWndActive;
};

// WM_HELP: what help is asked for (a window, or an item of a menu) and
// where the pointer is.
inline constexpr int HELPINFO_WINDOW = 0x0001;
inline constexpr int HELPINFO_MENUITEM = 0x0002;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    // Takes one of the HELPINFO_ constants above; the default 0 is neither of them.
    int iContextType = 0;
    int iCtrlId = 0;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId = 0;
    POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

// An atom passed where a name is expected.
inline LPCSTR MAKEINTATOM(WORD atom) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom)); }
