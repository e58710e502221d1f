#pragma once
// System parameters: the work area, the part of the primary screen that
// desktop panels leave to windows (the display backend reports it; until
// it does, the whole screen), and the non-client metrics: the sizes of
// the system metrics and the fonts of a Chinese desktop, 宋体 at 12 pixels
// (bold for captions).

#include "platform/base/WinStructs.h"
#include "platform/gdi/GdiStructs.h"

inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;

struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};

// SPI_GETWORKAREA fills the RECT at param, SPI_GETNONCLIENTMETRICS the
// NONCLIENTMETRICS (whose cbSize must be set), SPI_GETKEYBOARDCUES the
// BOOL: FALSE, mnemonics are underlined only once the keyboard is used;
// any other action fails.
BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID param, UINT winIni);

namespace plat {

// The display backend reports the work area here, in screen coordinates.
void SetWorkArea(const RECT& area);
RECT WorkArea();
// Whether the desktop keeps managed windows inside its work area, as a
// window manager does: a maximised top-level window then fills the work
// area instead of hanging its borders off the screen, so the desktop does
// not place and size it again after its first paint. Off until a backend
// reports it.
void SetMaximizedInWorkArea(bool inside);
bool MaximizedInWorkArea();
NONCLIENTMETRICS NonClientMetrics();

}  // namespace plat
