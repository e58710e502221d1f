#pragma once
// The property sheet's records (PROPSHEETHEADER, PROPSHEETPAGE), their
// flags and the ids of the sheet's own controls, with their Win32 numbers.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// PROPSHEETHEADER flags.
inline constexpr DWORD PSH_DEFAULT = 0x00000000;
inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_USEPSTARTPAGE = 0x00000040;
// Wizard sheets: the flag only marks the sheet; their Back and Next
// buttons are not built.
inline constexpr DWORD PSH_WIZARD = 0x00000020;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr DWORD PSH_MODELESS = 0x00000400;
inline constexpr DWORD PSH_WIZARD97 = 0x01000000;

// PROPSHEETPAGE flags.
inline constexpr DWORD PSP_DEFAULT = 0x00000000;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_HASHELP = 0x00000020;

// The sheet's tab control and Apply button.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr int ID_APPLY_NOW = 0x3021;

struct PROPSHEETPAGE {
    DWORD dwSize = 0;
    DWORD dwFlags = PSP_DEFAULT;
    LPCSTR pszTemplate = nullptr;
    // The tab's text with PSP_USETITLE, else the template's caption.
    LPCSTR pszTitle = nullptr;
    LPARAM lParam = 0;
};

struct PROPSHEETHEADER {
    DWORD dwSize = 0;
    DWORD dwFlags = PSH_DEFAULT;
    HWND hwndParent;
    LPCSTR pszCaption = nullptr;
    UINT nPages = 0;
    UINT nStartPage = 0;
};
