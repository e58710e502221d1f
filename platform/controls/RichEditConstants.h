#pragma once
// The rich edit class "RichEdit20A": a multi-line or single-line edit
// whose characters carry formats (face, size, colour, effects, character
// set). It answers the edit control's messages (EditConstants.h) and these
// of its own, with their Win32 numbers. Positions and lengths count GBK
// bytes, a line break ("\r\n") two of them, as in the edit control; a
// double-byte character is never split. The records are in
// RichEditStructs.h.

#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

inline constexpr char RICHEDIT_CLASS[] = "RichEdit20A";

// Styles of its own (the edit's ES_ styles apply besides; 0x2000 is not
// ES_NUMBER here).
inline constexpr DWORD ES_DISABLENOSCROLL = 0x00002000;
// A margin left of the text where a click selects the line.
inline constexpr DWORD ES_SELECTIONBAR = 0x01000000;

inline constexpr UINT EM_EXGETSEL = WM_USER + 52;
inline constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
inline constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;
inline constexpr UINT EM_FINDTEXT = WM_USER + 56;
inline constexpr UINT EM_FORMATRANGE = WM_USER + 57;
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
inline constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
inline constexpr UINT EM_GETSELTEXT = WM_USER + 62;
inline constexpr UINT EM_HIDESELECTION = WM_USER + 63;
inline constexpr UINT EM_SELECTIONTYPE = WM_USER + 66;
inline constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
inline constexpr UINT EM_STREAMIN = WM_USER + 73;
inline constexpr UINT EM_STREAMOUT = WM_USER + 74;
inline constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;
inline constexpr UINT EM_FINDTEXTEX = WM_USER + 79;
inline constexpr UINT EM_AUTOURLDETECT = WM_USER + 91;
inline constexpr UINT EM_GETAUTOURLDETECT = WM_USER + 92;
inline constexpr UINT EM_SETWORDWRAPMODE = WM_USER + 102;
inline constexpr UINT EM_GETWORDWRAPMODE = WM_USER + 103;

// EM_SETCHARFORMAT / EM_GETCHARFORMAT: which format (wParam).
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_WORD = 0x0002;
inline constexpr WPARAM SCF_ALL = 0x0004;

// CHARFORMAT: the members a mask names, and the effects.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_LINK = 0x00000020;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;
inline constexpr DWORD CFM_ALL = CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
inline constexpr DWORD CFE_BOLD = 0x00000001;
inline constexpr DWORD CFE_ITALIC = 0x00000002;
inline constexpr DWORD CFE_UNDERLINE = 0x00000004;
inline constexpr DWORD CFE_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFE_PROTECTED = 0x00000010;
inline constexpr DWORD CFE_LINK = 0x00000020;
// The window-text colour instead of crTextColor.
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

// EM_SETEVENTMASK: the notifications the parent wants (none at first;
// EN_SETFOCUS, EN_KILLFOCUS and EN_MAXTEXT always come).
inline constexpr DWORD ENM_NONE = 0x00000000;
inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_UPDATE = 0x00000002;
inline constexpr DWORD ENM_LINK = 0x04000000;

// WM_NOTIFY codes.
// A mouse message over a link (ENLINK); a non-zero answer means the parent
// took it and the control does nothing with it.
inline constexpr UINT EN_LINK = 0x070B;

// EM_SELECTIONTYPE.
inline constexpr LRESULT SEL_EMPTY = 0x0000;
inline constexpr LRESULT SEL_TEXT = 0x0001;
inline constexpr LRESULT SEL_MULTICHAR = 0x0004;

// EM_STREAMIN / EM_STREAMOUT formats (wParam): plain text or RTF, the
// whole text or (SFF_SELECTION) the selection.
inline constexpr WPARAM SF_TEXT = 0x0001;
inline constexpr WPARAM SF_RTF = 0x0002;
inline constexpr WPARAM SFF_SELECTION = 0x8000;

// EM_SETWORDWRAPMODE: WBF_WORDWRAP keeps closing punctuation off the start
// of a line, WBF_WORDBREAK keeps Latin words whole; without it a line
// breaks at any character. Both are on at first.
inline constexpr WPARAM WBF_WORDWRAP = 0x0010;
inline constexpr WPARAM WBF_WORDBREAK = 0x0020;
inline constexpr WPARAM WBF_OVERFLOW = 0x0040;

// EM_AUTOURLDETECT.
inline constexpr WPARAM AURL_ENABLEURL = 1;
