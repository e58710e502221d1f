#pragma once
// The file open and save dialogs: our own modal dialog on the standard
// controls, in program paths (GBK, "C:\JolenStar\..." for the program
// folder, "Z:\..." for the rest of the host).
//
// The test hook answers first (plat::ModalHook, kind FileDialog, the
// OPENFILENAME in `record`, its title or "打开"/"另存为" in `caption`,
// its flags in `style`): an answer other than 0 or IDCANCEL is an OK,
// with the record as the answer left it.
//
// Else the dialog shows the folders and the files of the chosen filter in
// a list sorted by name, size or date (a click on a column; names starting
// with "." stay hidden, as on the host), the folders to go to (the program
// folder, the user's home and the host's root, with the folders down to
// the one shown indented under its own), the name typed or chosen and the
// filters. OK with a
// folder's name or path goes there, with a pattern filters by it; with a
// file it checks OFN_FILEMUSTEXIST / OFN_PATHMUSTEXIST (a message box
// names what is missing) and, saving, OFN_OVERWRITEPROMPT (a file that
// exists is replaced only when the user answers Yes). A name without an
// extension takes lpstrDefExt. The result is the full path in lpstrFile,
// or with OFN_ALLOWMULTISELECT and several files the folder and each name
// after it, each ended by a zero, with one more zero at the end; the
// current directory becomes the folder unless OFN_NOCHANGEDIR.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of a name and its patterns (";" between them), each ended by
    // a zero, the list by a second zero.
    LPCSTR lpstrFilter = nullptr;
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    // The filter chosen, from 1.
    DWORD nFilterIndex = 0;
    // The initial name or path in, the result out.
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    // The chosen file's name with its extension, when given.
    LPSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    // Where the name and the extension start in lpstrFile.
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// CommDlgExtendedError after a dialog returned FALSE.
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when the user chose a file.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// Why the last common dialog of the thread returned FALSE; 0 for a cancel.
// With FNERR_BUFFERTOOSMALL the first two bytes of lpstrFile hold the
// size needed.
DWORD CommDlgExtendedError();
