#pragma once
// The maker of the frames' docking bars (ShellServices.makeDockingBar,
// FrameDialogBarApi.h): the information layer makes the left information
// bar (4101) and the order bar (4103).

#include "platform/base/WinTypes.h"

class CControlBar;
class CFrameWnd;

// The bar of the id made on the frame and docked; null for other ids and
// when the bar cannot be made.
CControlBar* MakeInfoDockingBar(CFrameWnd* frame, UINT barId);
