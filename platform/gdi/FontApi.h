#pragma once
// Font objects and the installed font faces.

#include "platform/base/Handle.h"
#include "platform/gdi/GdiStructs.h"

HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);

// Called once per installed face with its description at 12 pixels;
// returning 0 stops the enumeration.
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);
// The faces the font table maps to installed fonts (FontFaces.h), all of
// them or the one named in filter->lfFaceName. Returns the callback's
// last answer, or 1 when no face matched.
int EnumFontFamiliesEx(HDC hdc, const LOGFONT* filter, FONTENUMPROC proc, LPARAM data, DWORD flags);
int EnumFontFamilies(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data);
