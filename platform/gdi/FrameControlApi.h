#pragma once
// Three-dimensional edges and the standard control pictures drawn in the
// system colours.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// Edges: an outer and an inner one-pixel border, raised or sunken.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
inline constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr UINT BF_RECT = BF_TOPLEFT | BF_BOTTOMRIGHT;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;

inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
inline constexpr UINT DFCS_CAPTIONMIN = 0x0001;
inline constexpr UINT DFCS_CAPTIONMAX = 0x0002;
inline constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
inline constexpr UINT DFCS_CAPTIONHELP = 0x0004;
inline constexpr UINT DFCS_MENUARROW = 0x0000;
inline constexpr UINT DFCS_MENUCHECK = 0x0001;
inline constexpr UINT DFCS_MENUBULLET = 0x0002;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_FLAT = 0x4000;
inline constexpr UINT DFCS_MONO = 0x8000;

// The outer border is drawn first, then the inner one inside it. A raised
// outer border is COLOR_3DLIGHT at the top and left and COLOR_3DDKSHADOW
// at the right and bottom, a raised inner one COLOR_3DHILIGHT and
// COLOR_3DSHADOW; sunken borders swap the pairs. BF_FLAT draws both in
// COLOR_3DSHADOW and COLOR_3DFACE, BF_MONO in COLOR_WINDOWFRAME and
// COLOR_WINDOW. The top and left sides stop short of the corners that the
// right and bottom sides take. BF_MIDDLE fills the inside (COLOR_3DFACE,
// or COLOR_WINDOW when flat or mono); BF_ADJUST leaves the inside in
// `rect`.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
// DFC_BUTTON: push buttons (raised, sunken when pushed), check boxes and
// radio buttons (a mark when checked, greyed when inactive). DFC_CAPTION:
// close, minimise, maximise, restore and help buttons (sunken when
// pushed). DFC_SCROLL: arrow buttons (flat when pushed). Pushed pictures
// move one pixel right and down, inactive ones are embossed; faces are
// COLOR_3DFACE. DFC_MENU: an arrow, check mark or bullet in black on
// white. The check and radio boxes are squares centred in `rect`.
BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state);
