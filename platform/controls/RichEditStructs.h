#pragma once
// The records of the rich edit's messages (RichEditConstants.h).

#include "platform/base/WinTypes.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/gdi/GdiStructs.h"

// A range of positions; cpMax -1 is the end of the text, cpMin -1 (with
// EM_EXSETSEL) no selection.
struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};

// A character format: the members dwMask names are meant; yHeight and
// yOffset in twips (1/1440 inch), a positive offset raising the text.
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    CHAR szFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(CHARFORMAT) == 60);

// EM_GETTEXTRANGE: the text of chrg into lpstrText, zero-terminated.
struct TEXTRANGE {
    CHARRANGE chrg;
    LPSTR lpstrText = nullptr;
};

// EM_FINDTEXT / EM_FINDTEXTEX: lpstrText looked for in chrg (from cpMin
// towards cpMax; cpMax -1 the end), where it was found into chrgText.
struct FINDTEXT {
    CHARRANGE chrg;
    LPCSTR lpstrText = nullptr;
};
struct FINDTEXTEX {
    CHARRANGE chrg;
    LPCSTR lpstrText = nullptr;
    CHARRANGE chrgText;
};

// EM_STREAMIN / EM_STREAMOUT: the callback is called with the cookie
// until it hands over no more bytes (in) or for each block (out); it
// answers 0, anything else stops the stream and lands in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// EN_LINK: the mouse message over the link and the link's range.
struct ENLINK {
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CHARRANGE chrg;
};
