#pragma once
// The "ToolbarWindow32" window class (a row of command buttons): its
// styles, button styles and states, messages, the fields of a button's
// information and the notification codes it sends its parent in
// WM_NOTIFY. The records are in ToolBarStructs.h.

#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

inline constexpr char TOOLBARCLASSNAME[] = "ToolbarWindow32";

// Common-control styles a tool bar heeds.
inline constexpr DWORD CCS_TOP = 0x0001;
inline constexpr DWORD CCS_NOMOVEY = 0x0002;
inline constexpr DWORD CCS_BOTTOM = 0x0003;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
// The user may change the buttons (TB_CUSTOMIZE, Shift+drag).
inline constexpr DWORD CCS_ADJUSTABLE = 0x0020;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;

inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
// Buttons that pass the right edge go on to the next row.
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
// Text right of the image instead of under it.
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// TB_SETEXTENDEDSTYLE.
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
// Only BTNS_SHOWTEXT buttons show their text (with TBSTYLE_LIST).
inline constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x0008;

// Button styles (TBBUTTON.fsStyle).
inline constexpr BYTE BTNS_BUTTON = 0x00;
inline constexpr BYTE BTNS_SEP = 0x01;
inline constexpr BYTE BTNS_CHECK = 0x02;
inline constexpr BYTE BTNS_GROUP = 0x04;
inline constexpr BYTE BTNS_CHECKGROUP = BTNS_GROUP | BTNS_CHECK;
inline constexpr BYTE BTNS_DROPDOWN = 0x08;
inline constexpr BYTE BTNS_AUTOSIZE = 0x10;
inline constexpr BYTE BTNS_NOPREFIX = 0x20;
inline constexpr BYTE BTNS_SHOWTEXT = 0x40;
inline constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;
inline constexpr BYTE TBSTYLE_BUTTON = BTNS_BUTTON;
inline constexpr BYTE TBSTYLE_SEP = BTNS_SEP;
inline constexpr BYTE TBSTYLE_CHECK = BTNS_CHECK;
inline constexpr BYTE TBSTYLE_GROUP = BTNS_GROUP;
inline constexpr BYTE TBSTYLE_CHECKGROUP = BTNS_CHECKGROUP;
inline constexpr BYTE TBSTYLE_DROPDOWN = BTNS_DROPDOWN;
inline constexpr BYTE TBSTYLE_AUTOSIZE = BTNS_AUTOSIZE;

// Button states (TBBUTTON.fsState).
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
// The row ends after this button.
inline constexpr BYTE TBSTATE_WRAP = 0x20;

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_INDETERMINATE = WM_USER + 5;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_ISBUTTONINDETERMINATE = WM_USER + 13;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBITMAP = WM_USER + 19;
inline constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
inline constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_SAVERESTORE = WM_USER + 26;
inline constexpr UINT TB_CUSTOMIZE = WM_USER + 27;
inline constexpr UINT TB_ADDSTRING = WM_USER + 28;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
// The window that hears the bar's notifications (its parent at creation).
inline constexpr UINT TB_SETPARENT = WM_USER + 37;
inline constexpr UINT TB_GETROWS = WM_USER + 40;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_SETSTYLE = WM_USER + 56;
inline constexpr UINT TB_GETSTYLE = WM_USER + 57;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_SETMAXTEXTROWS = WM_USER + 60;
inline constexpr UINT TB_GETTEXTROWS = WM_USER + 61;
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 65;
inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 66;
inline constexpr UINT TB_GETHOTITEM = WM_USER + 71;
inline constexpr UINT TB_SETHOTITEM = WM_USER + 72;
// wParam's button moves to index lParam.
inline constexpr UINT TB_MOVEBUTTON = WM_USER + 82;
inline constexpr UINT TB_GETMAXSIZE = WM_USER + 83;
inline constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
inline constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

// TBBUTTONINFO.dwMask; with TBIF_BYINDEX the message's wParam is an
// index instead of a command.
inline constexpr DWORD TBIF_IMAGE = 0x00000001;
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_STATE = 0x00000004;
inline constexpr DWORD TBIF_STYLE = 0x00000008;
inline constexpr DWORD TBIF_LPARAM = 0x00000010;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;
inline constexpr DWORD TBIF_SIZE = 0x00000040;
inline constexpr DWORD TBIF_BYINDEX = 0x80000000;

// Notifications.
inline constexpr UINT TBN_FIRST = 0u - 700u;
inline constexpr UINT TBN_GETBUTTONINFO = TBN_FIRST - 0;
// A press on a button (or its release), and a Shift+drag of a button of a
// CCS_ADJUSTABLE bar.
inline constexpr UINT TBN_BEGINDRAG = TBN_FIRST - 1;
inline constexpr UINT TBN_ENDDRAG = TBN_FIRST - 2;
inline constexpr UINT TBN_BEGINADJUST = TBN_FIRST - 3;
inline constexpr UINT TBN_ENDADJUST = TBN_FIRST - 4;
inline constexpr UINT TBN_RESET = TBN_FIRST - 5;
inline constexpr UINT TBN_QUERYINSERT = TBN_FIRST - 6;
inline constexpr UINT TBN_QUERYDELETE = TBN_FIRST - 7;
inline constexpr UINT TBN_TOOLBARCHANGE = TBN_FIRST - 8;
inline constexpr UINT TBN_CUSTHELP = TBN_FIRST - 9;
// A press on a drop-down button (or its arrow with
// TBSTYLE_EX_DRAWDDARROWS); the answer is a TBDDRET_ code.
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
inline constexpr UINT TBN_HOTITEMCHANGE = TBN_FIRST - 13;
inline constexpr UINT TBN_DELETINGBUTTON = TBN_FIRST - 15;
inline constexpr UINT TBN_GETINFOTIP = TBN_FIRST - 18;
// TB_SAVERESTORE's records (see NMTBSAVE and NMTBRESTORE).
inline constexpr UINT TBN_RESTORE = TBN_FIRST - 21;
inline constexpr UINT TBN_SAVE = TBN_FIRST - 22;
// The customise dialog is made (NMTBCUSTOMIZEDLG); the answer's
// TBNRF_ bits hide its Help button or end the customising at once.
inline constexpr UINT TBN_INITCUSTOMIZE = TBN_FIRST - 23;
inline constexpr LRESULT TBNRF_HIDEHELP = 0x01;
inline constexpr LRESULT TBNRF_ENDCUSTOMIZE = 0x02;

// The customise dialog as the modal hook sees it (its template id).
inline constexpr UINT IDD_TBCUSTOMIZE = 200;
// The items of the customise dialog (TB_CUSTOMIZE): the list of the
// buttons that may be added and the list of the bar's buttons, and the
// dialog's buttons. Rows of both lists are owner-drawn by the dialog
// (WM_MEASUREITEM, WM_DRAWITEM) and carry their button's command as data.
inline constexpr int IDC_TBCUSTOMIZE_ADD = 1;
inline constexpr int IDC_TBCUSTOMIZE_CLOSE = 2;
inline constexpr int IDC_TBCUSTOMIZE_AVAILABLE = 201;
inline constexpr int IDC_TBCUSTOMIZE_RESET = 202;
inline constexpr int IDC_TBCUSTOMIZE_BUTTONS = 203;
inline constexpr int IDC_TBCUSTOMIZE_REMOVE = 204;
inline constexpr int IDC_TBCUSTOMIZE_HELP = 205;
inline constexpr int IDC_TBCUSTOMIZE_UP = 206;
inline constexpr int IDC_TBCUSTOMIZE_DOWN = 207;

inline constexpr LRESULT TBDDRET_DEFAULT = 0;
inline constexpr LRESULT TBDDRET_NODEFAULT = 1;
inline constexpr LRESULT TBDDRET_TREATPRESSED = 2;

// NMTBHOTITEM.dwFlags.
inline constexpr DWORD HICF_MOUSE = 0x00000001;
inline constexpr DWORD HICF_LEAVING = 0x00000020;
