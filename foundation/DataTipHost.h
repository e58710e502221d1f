#pragma once
// The program's single data-tip window belongs to the widget library,
// which builds on this layer; the program's wiring hands its entry points
// over as the foundation's services entry (FoundationServices.h). Without
// them nothing is shown.

#include "platform/base/CPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CFont;

struct DataTipHost {
    // Shows title and text at the point, or with hide only hides the tip.
    void (*show)(POINT point, const CString& title, const CString& text, int flags, HWND window, bool hide);
    // The fonts the tip draws with and the addresses of its colours, which
    // stay valid for the program's life so the tip follows their changes.
    void (*setStyle)(CFont* textFont, CFont* titleFont, const COLORREF* textBack, const COLORREF* textFore,
                     const COLORREF* titleBack, const COLORREF* titleFore);
};

// The foundation's services entry, or null.
const DataTipHost* GetDataTipHost();

// Shows the texts in the data tip at the point, for the main window of
// the calling thread.
void ShowDialogTip(POINT point, const CString& title, const CString& text, int flags);
// Hides the data tip if it is shown.
void HideDataTip();
