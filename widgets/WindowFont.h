#pragma once
// Fonts of windows, as the widgets measure and draw with them.

#include "platform/gdi/GdiStructs.h"

class CFont;
class CWnd;

// The font the window draws with (WM_GETFONT); null for the system's.
CFont* WindowFont(CWnd* pWnd);
// The metrics of the font (null: the window's) on a DC of the window.
TEXTMETRIC FontMetricsOn(CWnd* pWnd, CFont* pFont);
