#pragma once
// The shell's "open": links go to the desktop's browser or mail program,
// programs start, other files open with the desktop's application for
// them, and whether a type has such an application; the icons of file
// types; and the help viewer. Only http, https and mailto links are opened:
// a link of any other kind is refused with a notice.

#include "platform/win/WindowStructs.h"

// ShellExecute's results; above 32 means success.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int kShellExecuteDone = 42;

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// The operation is "open" (or null); `file` is a link or a program path.
// A file with the execute permission starts as a program with the
// parameters (split as a command line) in `directory` (a program path;
// null: ours); a bare name is also looked for on the PATH, and
// "calc.exe" is the desktop's calculator. The result's value is the code.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       int showCommand);
// Whether the desktop has an application that ShellExecute's "open"
// starts for a file of the name's type (looked up by the name alone, the
// file need not exist).
BOOL ShellHasOpener(LPCSTR fileName);
// Opens a link with the desktop's opener, and nothing else: a text that
// is not an http, https or mailto link (a path, a program, another scheme)
// is refused with a notice. The same result codes as ShellExecute.
int ShellOpenLink(LPCSTR link);

// What SHGetFileInfo tells of a file; only the icon is filled here.
struct SHFILEINFO {
    HICON hIcon;
    int iIcon = 0;
    DWORD dwAttributes = 0;
    char szDisplayName[260] = {};
    char szTypeName[80] = {};
};
inline constexpr UINT SHGFI_LARGEICON = 0x0000;
inline constexpr UINT SHGFI_SMALLICON = 0x0001;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x0010;
inline constexpr UINT SHGFI_ICON = 0x0100;

// The desktop's icon for the type of the file named (SHGFI_ICON with
// SHGFI_USEFILEATTRIBUTES: looked up by the name alone, the file need not
// exist), 32 pixels square or 16 with SHGFI_SMALLICON; the caller destroys
// it. Non-zero when an icon was found; other requests find nothing.
DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags);

// Opens the help file with the desktop's viewer for it, whatever the
// command asks within it; FALSE (with a notice) when the file is missing.
// HELP_QUIT does nothing.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data);
