#pragma once
// The bar factory: a frame's dialog bars are made on first request, with
// the empty template 103, the style of their kind and id -1, kept in the
// frame's bar table under their bar id and laid out by the frame (they
// leave the framework's own list of control bars).

#include "platform/base/WinTypes.h"

class CControlBar;
class CDlgToolBarBase;
class CFrameWnd;
class CWnd;
class FrameBarTable;

// The frame's bar of the id, made when the table has none: 4096 the
// right-hand bar, 4097 the information split bar, 4098 the main bar, 4099 and 4100 status
// bars, 4102 the page-tab bar (with its tab strip). A new right-hand
// bar's view is linked with the given view. Null for other ids and when
// the bar cannot be made.
CDlgToolBarBase* CreateFrameDialogBar(FrameBarTable& table, CFrameWnd* frame, UINT barId, CWnd* view = nullptr);
// The docking bars of the toolkit (4101 the left information bar, 4103
// the order bar) are the information layer's: their maker, an entry of
// ShellServices, creates the bar of the id on the frame, docked, or
// answers null.
using DockingBarMaker = CControlBar* (*)(CFrameWnd* frame, UINT barId);
// The frame's docking bar of the id, made when the table holds none whose
// window lives; it is laid out by its dock site, not in the frame's list
// of control bars. Null without a frame or maker, or when none is made.
CControlBar* CreateFrameDockingBar(FrameBarTable& table, CFrameWnd* frame, UINT barId);

// The program's one status window, published by the main frame's status
// bar while that lives (null before and after).
CWnd*& ProgramStatusWindow();
// The status bar 4099 of the frame (which must keep a bar table) with its
// status window published in the slot. FALSE without a frame.
BOOL CreateFrameStatusBar(CFrameWnd* frame, CWnd** slot);
