/*
 * Passes the Win32 clipboard calls on to the process's one plat::Clipboard, turning its bool
 * results into BOOL and its raw handle numbers into typed handles. It keeps no state: locking,
 * ownership and the check that the caller has the clipboard open belong to that class. Format
 * names come from the registered names instead, so those two calls work without opening the
 * clipboard.
 */
#include "platform/win/ClipboardApi.h"

#include <algorithm>
#include <cstring>

#include "platform/win/Clipboard.h"
#include "platform/win/MessageApi.h"
#include "platform/win/detail/AtomTable.h"
#include "platform/win/detail/ClipboardFormats.h"

BOOL OpenClipboard(HWND owner) { return plat::Clipboard::Instance().Open(owner) ? TRUE : FALSE; }

BOOL CloseClipboard() { return plat::Clipboard::Instance().Close() ? TRUE : FALSE; }

BOOL EmptyClipboard() { return plat::Clipboard::Instance().Empty() ? TRUE : FALSE; }

HANDLE SetClipboardData(UINT format, HANDLE data) {
    return plat::Clipboard::Instance().Set(format, data.value) ? data : HANDLE();
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    return plat::Clipboard::Instance().Set(format, data.value) ? data : HGLOBAL();
}

HBITMAP SetClipboardData(UINT format, HBITMAP data) {
    return plat::Clipboard::Instance().Set(format, data.value) ? data : HBITMAP();
}

HANDLE GetClipboardData(UINT format) { return HANDLE(plat::Clipboard::Instance().Get(format)); }

BOOL IsClipboardFormatAvailable(UINT format) { return plat::Clipboard::Instance().Has(format) ? TRUE : FALSE; }

int CountClipboardFormats() { return plat::Clipboard::Instance().Count(); }

UINT EnumClipboardFormats(UINT format) { return plat::Clipboard::Instance().FormatAfter(format); }

UINT RegisterClipboardFormat(LPCSTR name) { return name ? plat::RegisteredNames().Add(name) : 0; }

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
    const std::string name = plat::detail::RegisteredFormatName(format);
    if (!buffer || size <= 0 || name.empty()) return 0;
    // A size of 0 or less has already returned, so size - 1 cannot wrap. With size 5, "HTML
    // Format" is cut to "HTML" plus the terminator and 4 is returned.
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

HWND GetClipboardOwner() { return plat::Clipboard::Instance().Owner(); }

HWND GetOpenClipboardWindow() { return plat::Clipboard::Instance().OpenWindow(); }
