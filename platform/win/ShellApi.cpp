/*
 * Turns shell requests into calls on the desktop and on ShellOpener, and their answers into Win32
 * results. Null strings become empty ones on the way to the opener, and names given to the desktop
 * go from GBK to UTF-8.
 */
#include "platform/win/ShellApi.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/gdi/IconApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/Desktop.h"
#include "platform/win/detail/ShellOpener.h"

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
    const int result = plat::detail::ShellOpener::Open(operation ? operation : "", file ? file : "",
                                                        parameters ? parameters : "", directory ? directory : "");
    // The code travels as the handle's value, so callers compare the handle with 32 as a number.
    return HINSTANCE(static_cast<DWORD>(result));
}

BOOL ShellHasOpener(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0') return FALSE;
    return plat::Desktop::Current()->HasDefaultApplication(plat::GbkToUtf8(fileName)) ? TRUE : FALSE;
}

int ShellOpenLink(LPCSTR link) {
    const std::string_view text = link ? link : "";
    if (const auto scheme = plat::detail::ShellOpener::SchemeOf(text)) {
        return plat::detail::ShellOpener::OpenLink(text, *scheme);
    }
    plat::LogNotice("ShellOpenLink: refused what is no link");
    return SE_ERR_ACCESSDENIED;
}

DWORD_PTR SHGetFileInfo(LPCSTR path, DWORD, SHFILEINFO* info, UINT infoSize, UINT flags) {
    constexpr UINT kTypeIcon = SHGFI_ICON | SHGFI_USEFILEATTRIBUTES;
    // Both flags must be set: SHGFI_ICON alone leaves 0x0100 of the mask 0x0110 and gets 0.
    if (path == nullptr || info == nullptr || infoSize < sizeof(SHFILEINFO) || (flags & kTypeIcon) != kTypeIcon) return 0;
    const int size = (flags & SHGFI_SMALLICON) != 0 ? 16 : 32;
    const std::vector<std::uint8_t> picture = plat::Desktop::Current()->FileTypeIcon(plat::GbkToUtf8(path), size);
    // The icon maker gets only a pointer, so the length is checked first: 1024 bytes for 16
    // pixels, 4096 for 32. An empty picture fails here too.
    if (picture.size() != static_cast<std::size_t>(size) * size * 4) return 0;
    info->hIcon = plat::CreateIconFromRgba(size, size, picture.data());
    return info->hIcon ? 1 : 0;
}

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
    // Answered before the path is looked at, so a null file is fine here.
    if (command == HELP_QUIT) return TRUE;
    const std::filesystem::path host = plat::HostPath(helpFile ? helpFile : "");
    std::error_code error;
    if (host.empty() || !std::filesystem::is_regular_file(host, error)) {
        plat::LogNotice(std::string("WinHelp: no help file ") + (helpFile ? helpFile : ""));
        return FALSE;
    }
    return plat::detail::ShellOpener::OpenDocument(host) ? TRUE : FALSE;
}
