#pragma once
// Icons and cursors as objects: made from a colour bitmap and an AND mask
// (or a monochrome mask of double height: AND half over XOR half), copied
// so the bitmaps may be deleted afterwards. The system icons have
// pictures of our own; the system cursors carry only their IDC_ value,
// which the display backend shows as its own cursor.

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;  // cursors; an icon's hot spot is its centre
    DWORD yHotspot = 0;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

inline const LPCSTR IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);
inline const LPCSTR IDI_HAND = reinterpret_cast<LPCSTR>(32513);
inline const LPCSTR IDI_QUESTION = reinterpret_cast<LPCSTR>(32514);
inline const LPCSTR IDI_EXCLAMATION = reinterpret_cast<LPCSTR>(32515);
inline const LPCSTR IDI_ASTERISK = reinterpret_cast<LPCSTR>(32516);
inline const LPCSTR IDI_WINLOGO = reinterpret_cast<LPCSTR>(32517);
inline const LPCSTR IDI_ERROR = IDI_HAND;
inline const LPCSTR IDI_WARNING = IDI_EXCLAMATION;
inline const LPCSTR IDI_INFORMATION = IDI_ASTERISK;

inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(32512);
inline const LPCSTR IDC_IBEAM = reinterpret_cast<LPCSTR>(32513);
inline const LPCSTR IDC_WAIT = reinterpret_cast<LPCSTR>(32514);
inline const LPCSTR IDC_CROSS = reinterpret_cast<LPCSTR>(32515);
inline const LPCSTR IDC_UPARROW = reinterpret_cast<LPCSTR>(32516);
inline const LPCSTR IDC_SIZENWSE = reinterpret_cast<LPCSTR>(32642);
inline const LPCSTR IDC_SIZENESW = reinterpret_cast<LPCSTR>(32643);
inline const LPCSTR IDC_SIZEWE = reinterpret_cast<LPCSTR>(32644);
inline const LPCSTR IDC_SIZENS = reinterpret_cast<LPCSTR>(32645);
inline const LPCSTR IDC_SIZEALL = reinterpret_cast<LPCSTR>(32646);
inline const LPCSTR IDC_NO = reinterpret_cast<LPCSTR>(32648);
inline const LPCSTR IDC_HAND = reinterpret_cast<LPCSTR>(32649);
inline const LPCSTR IDC_APPSTARTING = reinterpret_cast<LPCSTR>(32650);
inline const LPCSTR IDC_HELP = reinterpret_cast<LPCSTR>(32651);

HICON CreateIconIndirect(const ICONINFO* info);
// New bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
// System icons and cursors stay; destroying them succeeds and does nothing.
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// The system icons and cursors (a null instance and an IDI_ or IDC_
// value); with an instance, the program's icon or cursor resource of a
// MAKEINTRESOURCE id (ImageResources). Null otherwise.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);

namespace plat {

// The IDC_ value of a system cursor, 0 for any other cursor.
int StandardCursorId(HCURSOR cursor);

// An icon of a picture in non-premultiplied RGBA bytes, row by row: a
// pixel less than half opaque is transparent. Null for no picture.
HICON CreateIconFromRgba(int width, int height, const std::uint8_t* rgba);

}  // namespace plat
