#pragma once
// The colour dialog: our own modal dialog with 48 basic and 16 custom
// colours and, in its full form, the colour as hue, saturation and
// luminance (0-240) and as red, green and blue (0-255), with a sample.
//
// The test hook answers first (plat::ModalHook, kind ColorDialog, the
// CHOOSECOLOR in `record`): an answer other than 0 or IDCANCEL is an OK
// with the record as the answer left it.
//
// A swatch chosen by a click or by Space (arrows move within the basic
// and the custom colours) becomes the colour; numbers typed in the full
// form make it; "添加到自定义颜色" writes it into the next of the caller's
// 16 custom colours (lpCustColors, kept by the caller from one dialog to
// the next). OK returns it in rgbResult.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner;
    HWND hInstance;
    // The colour chosen; with CC_RGBINIT also the one to start from.
    COLORREF rgbResult = 0;
    // 16 custom colours, read and written.
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

// TRUE when the user chose a colour.
BOOL ChooseColor(LPCHOOSECOLOR cc);
