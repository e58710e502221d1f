#pragma once
// The font dialog: our own modal dialog listing the faces of the pinned
// font table that are installed, the styles (常规, 斜体, 粗体, 粗斜体) and
// sizes in points, with the effects (strike-out, underline, one of 16
// colours) where CF_EFFECTS asks for them and a sample drawn in the font.
//
// The test hook answers first (plat::ModalHook, kind FontDialog, the
// CHOOSEFONT in `record`): an answer other than 0 or IDCANCEL is an OK
// with the record as the answer left it.
//
// With CF_INITTOLOGFONTSTRUCT the dialog starts from *lpLogFont (a face
// the table lacks starts on the first face). OK writes the choice into
// *lpLogFont (the height as negative pixels of the screen), iPointSize
// (tenths of a point) and rgbColors.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiStructs.h"

struct CHOOSEFONT {
    DWORD lStructSize = sizeof(CHOOSEFONT);
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont = nullptr;
    // Tenths of a point.
    INT iPointSize = 0;
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance;
    LPSTR lpszStyle = nullptr;
    WORD nFontType = 0;
    INT nSizeMin = 0;
    INT nSizeMax = 0;
};
using LPCHOOSEFONT = CHOOSEFONT*;

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;
inline constexpr DWORD CF_NOVERTFONTS = 0x01000000;

// TRUE when the user chose a font.
BOOL ChooseFont(LPCHOOSEFONT cf);
