#pragma once
// The font names the HTML editor's tool bar offers: eight fixed names,
// matched byte for byte, among the fonts installed.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// Whether the name is one of the editor's fonts, exactly.
BOOL IsEditorFontName(LPCTSTR lpszFaceName);
// The installed faces of the device context whose names the editor
// takes, in the order the system enumerates them.
std::vector<CString> ListEditorFonts(HDC hdc);
