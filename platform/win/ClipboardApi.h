#pragma once
// The clipboard: one for the process, open to one thread at a time,
// holding data by format (global memory blocks, a bitmap for CF_BITMAP),
// which it owns once set. CF_TEXT is GBK text. Closing after a change
// offers the contents to other programs through the backend (text as
// UTF-8, "HTML Format" as HTML, bitmaps as BMP, registered formats as
// they are); contents other programs copy replace the program's.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;

// FALSE while another thread has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees the contents; the window that opened the clipboard owns it.
BOOL EmptyClipboard();
// Only while open. Replaces the format's data; returns the data, or null.
HANDLE SetClipboardData(UINT format, HANDLE data);
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
HBITMAP SetClipboardData(UINT format, HBITMAP data);
// Only while open; the data stays the clipboard's.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` in the order they were set (0: the first).
UINT EnumClipboardFormats(UINT format);
// Shares its numbers with RegisterWindowMessage.
UINT RegisterClipboardFormat(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
