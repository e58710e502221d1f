/*
 * Gives the numbers that a list view and its callers exchange: style bits for creating one,
 * messages to drive it, and notification codes that come back to the parent. Messages count up
 * from LVM_FIRST and notifications count down from LVN_FIRST. The field masks and flags are bits
 * to be joined with |, but the views, image list kinds, rectangle parts and column alignments are
 * plain values of which one is chosen.
 */
#pragma once
// The "SysListView32" window class (list views): its styles and extended
// styles, messages, item and column fields, states and the notification
// codes it sends its parent in WM_NOTIFY. The records are in
// ListViewStructs.h.

#include "platform/base/WinTypes.h"
#include "platform/controls/NotifyStructs.h"

inline constexpr char WC_LISTVIEW[] = "SysListView32";

// Views (LVS_TYPEMASK) and options.
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
// The views are numbers in the two low bits, not flags, so mask before comparing: (style &
// LVS_TYPEMASK) == LVS_REPORT. Testing the LVS_REPORT bit alone would also match LVS_LIST, which
// is 3.
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_NOLABELWRAP = 0x0080;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_ALIGNLEFT = 0x0800;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// The control's own styles end here, within the low 16 bits; the general WS_ window styles take
// the high ones.
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended styles are a separate set, passed with LVM_SETEXTENDEDLISTVIEWSTYLE. Their values
// overlap the LVS_ styles, so the two must not be mixed: 0x0004 is LVS_EX_CHECKBOXES here but
// LVS_SINGLESEL in the window style.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x0002;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_TRACKSELECT = 0x0008;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x0040;
inline constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x0080;
inline constexpr DWORD LVS_EX_FLATSB = 0x0100;

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// The offsets have gaps, so a message's number can't be had by counting lines: this one is 0x1000
// + 12 = 0x100C.
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_FINDITEM = LVM_FIRST + 13;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_GETSTRINGWIDTH = LVM_FIRST + 17;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_EDITLABEL = LVM_FIRST + 23;
inline constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
inline constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 26;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
inline constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
inline constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
inline constexpr UINT LVM_SETHOTITEM = LVM_FIRST + 60;
inline constexpr UINT LVM_GETHOTITEM = LVM_FIRST + 61;
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
// The highest message here, 0x1043, stays well below the header control's range, which starts at
// 0x1200.
inline constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;

// LVITEM fields (mask).
inline constexpr UINT LVIF_TEXT = 0x0001;
// Fields are asked for together by joining their bits: LVIF_TEXT | LVIF_PARAM is 0x0005.
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIF_INDENT = 0x0010;

// Item states; the state image (1-based, 0: none) sits in bits 12-15.
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;
// The overlay image's index sits in bits 8-11, so overlay 2 is 0x0200.
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
// Four bits leave room for state images 1 to 15. Image 2 is 2 << 12 = 0x2000, and (state &
// LVIS_STATEIMAGEMASK) >> 12 gives the 2 back.
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

// LVM_SETIMAGELIST kinds.
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
// The list that the state image number in bits 12-15 of an item's state picks from.
inline constexpr int LVSIL_STATE = 2;

// LVM_GETNEXTITEM flags.
inline constexpr UINT LVNI_ALL = 0x0000;
// The low bits ask for a state and the bits from 0x0100 up give a direction, so both fit in one
// value: LVNI_SELECTED | LVNI_BELOW is 0x0202. LVNI_ALL is zero and can't be tested with &.
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVNI_ABOVE = 0x0100;
inline constexpr UINT LVNI_BELOW = 0x0200;
inline constexpr UINT LVNI_TOLEFT = 0x0400;
inline constexpr UINT LVNI_TORIGHT = 0x0800;

// LVM_GETITEMRECT parts.
inline constexpr int LVIR_BOUNDS = 0;
// Parts are numbered 0 to 3 and can't be joined: LVIR_ICON | LVIR_LABEL would read as
// LVIR_SELECTBOUNDS.
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr int LVIR_SELECTBOUNDS = 3;

// LVHITTESTINFO flags.
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Comes to 0x000E; a nonzero result of flags & LVHT_ONITEM means that at least one of the three
// bits is set.
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Has the same value as LVHT_ONITEMSTATEICON and so also lies within LVHT_ONITEM. The flags alone
// can't tell a point above the list from one on a state image; look at the item index or the point
// as well.
inline constexpr UINT LVHT_ABOVE = 0x0008;
inline constexpr UINT LVHT_BELOW = 0x0010;
inline constexpr UINT LVHT_TORIGHT = 0x0020;
inline constexpr UINT LVHT_TOLEFT = 0x0040;

// LVFINDINFO flags.
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_PARTIAL = 0x0008;
// Joins with the kind of search: LVFI_STRING | LVFI_WRAP is 0x0022.
inline constexpr UINT LVFI_WRAP = 0x0020;

// LVCOLUMN fields (mask) and formats.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr UINT LVCF_IMAGE = 0x0010;
inline constexpr UINT LVCF_ORDER = 0x0020;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
// LVCFMT_LEFT is zero, so left alignment shows only by comparing after the mask: (fmt &
// LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT.
inline constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// LVM_SETCOLUMNWIDTH: fit the widest text, or the widest text and the
// column's title.
inline constexpr int LVSCW_AUTOSIZE = -1;
// Both special widths are negative, which keeps them apart from real widths in pixels.
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Notifications. A parent answering TRUE to LVN_ITEMCHANGING refuses the
// change, and to LVN_BEGINLABELEDIT the editing.
inline constexpr UINT LVN_FIRST = 0u - 100u;
// The codes are unsigned and count down from 0u - 100u, a well-defined wrap to 0xFFFFFF9C.
// LVN_ITEMCHANGED is thus 0xFFFFFF9B, or -101 when read as a signed number.
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 5;
inline constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 6;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
inline constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
inline constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
inline constexpr UINT LVN_HOTTRACK = LVN_FIRST - 21;
// The lowest code here, -155 as a signed number, so the list view's codes stay clear of the
// header's, which start at -300.
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
