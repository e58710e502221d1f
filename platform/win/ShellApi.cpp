#include "platform/win/ShellApi.h"

#include <string>
#include <system_error>

#include "platform/sys/FileSystem.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/detail/ShellOpener.h"

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
    const int result = plat::detail::ShellOpener::Open(operation ? operation : "", file ? file : "",
                                                        parameters ? parameters : "", directory ? directory : "");
    return HINSTANCE(static_cast<DWORD>(result));
}

int ShellOpenLink(LPCSTR link) {
    const std::string_view text = link ? link : "";
    if (const auto scheme = plat::detail::ShellOpener::SchemeOf(text)) {
        return plat::detail::ShellOpener::OpenLink(text, *scheme);
    }
    plat::LogNotice("ShellOpenLink: refused what is no link");
    return SE_ERR_ACCESSDENIED;
}

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
    if (command == HELP_QUIT) return TRUE;
    const std::filesystem::path host = plat::HostPath(helpFile ? helpFile : "");
    std::error_code error;
    if (host.empty() || !std::filesystem::is_regular_file(host, error)) {
        plat::LogNotice(std::string("WinHelp: no help file ") + (helpFile ? helpFile : ""));
        return FALSE;
    }
    return plat::detail::ShellOpener::OpenDocument(host) ? TRUE : FALSE;
}
