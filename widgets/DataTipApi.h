#pragma once
// The program's one data tip (CKxDataTip): made on first use, made again
// once its window is gone. The widget library hands these entry points to
// the foundation layer (DataTipHost) through the program's wiring.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFont;
struct DataTipHost;
class CKxDataTip;
class CWnd;

// The shared tip; null when it cannot be made.
CKxDataTip* GetDataTip();
// Shows title and text in the shared tip at the screen point for pWnd's
// area (CKxDataTip::ShowTip). With kDataTipControlTip pWnd is a control
// whose tip of "DialogTip.cfg" is shown, for the main window's area; no
// entry, or a dialog that gives no help key, shows nothing. bHide only
// hides a shown tip and gives null. Null also when the tip cannot be made
// or the control's dialog gives no help key.
CKxDataTip* ShowDataTip(int x, int y, CString title, CString text, DWORD dwFlags, CWnd* pWnd, BOOL bHide);
// CKxDataTip::SetStyle on the shared tip.
void SetDataTipStyle(CFont* pTextFont, CFont* pTitleFont, const COLORREF* pTextBack, const COLORREF* pTextColor,
                     const COLORREF* pTitleBack, const COLORREF* pTitleColor);
// The tip's entry points as the foundation layer takes them.
const DataTipHost& WidgetDataTipHost();
