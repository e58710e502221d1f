/*
 * Decides what an open request leads to and carries it out. Open tries the text as a link first
 * and as a path second; Locate pairs the host path with the path the program knows it by, and
 * OpenTarget starts an executable or passes anything else to the desktop as a file URI. A bare
 * name not found directly is searched for along PATH, also under the names of desktop programs
 * that can replace it. Outcomes travel back as ShellExecute result codes.
 */
#include "platform/win/detail/ShellOpener.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/NoticeLog.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/Desktop.h"
#include "platform/win/ShellApi.h"

namespace plat::detail {
namespace {

constexpr std::string_view kOpenableSchemes[] = {"http", "https", "mailto"};

// Programs that stand for the Windows programs the system starts by name.
struct ProgramStandIn {
    std::string_view windowsName;
    std::vector<std::string_view> desktopNames;
};

const std::vector<ProgramStandIn>& ProgramStandIns() {
    // Allocated once and never freed, so it stays usable while other statics are destroyed at
    // exit.
    static const auto* standIns = new std::vector<ProgramStandIn>{
        {"calc.exe", {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}},
    };
    return *standIns;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    // The cast matters for bytes above 0x7F: passing a negative char to tolower is undefined.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsUriCharacter(unsigned char c, bool path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') return true;
    // In a file path these characters are escaped, since a '?' or '#' in a file name would
    // otherwise end the URI's path. In a link they keep their meaning, and '%' stays so that an
    // existing %20 is not escaped twice.
    return !path && std::string_view(":?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string EscapeBytes(std::string_view text, bool path) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUriCharacter(byte, path)) {
            escaped += c;
        } else {
            char hex[4];
            // A space becomes %20; the buffer just fits the percent sign, two digits and the
            // terminator.
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            escaped += hex;
        }
    }
    return escaped;
}

bool IsExecutableFile(const std::filesystem::path& host) {
    std::error_code error;
    // The file type is checked too, because a folder that may be entered also passes X_OK.
    return std::filesystem::is_regular_file(host, error) && access(host.c_str(), X_OK) == 0;
}

bool HasFolderPart(std::string_view file) {
    // The colon test makes C:calc.exe count as having a folder part although it has no separator.
    return file.find_first_of("\\/") != std::string_view::npos || (file.size() >= 2 && file[1] == ':');
}

bool IsRelativePath(std::string_view file) {
    return !file.empty() && file[0] != '\\' && file[0] != '/' && !(file.size() >= 2 && file[1] == ':');
}

}  // namespace

std::optional<std::string> ShellOpener::SchemeOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Only the shape is tested: C:\docs has its colon at index 1 and stays a path, but
    // notes:old.txt is taken as a link of scheme notes and never reaches Locate.
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    for (const char c : text.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return LowerAscii(text.substr(0, colon));
}

std::string ShellOpener::EscapeUri(std::string_view utf8) { return EscapeBytes(utf8, false); }

std::string ShellOpener::FileUri(const std::filesystem::path& host) {
    return "file://" + EscapeBytes(host.string(), true);
}

int ShellOpener::Open(std::string_view operation, std::string_view file, std::string_view parameters,
                      std::string_view folder) {
    if (!operation.empty() && LowerAscii(operation) != "open") {
        LogNotice("ShellExecute: no action \"" + std::string(operation) + "\"");
        return SE_ERR_NOASSOC;
    }
    if (const auto scheme = SchemeOf(file)) return OpenLink(file, *scheme);
    const auto target = Locate(file, folder);
    return target ? OpenTarget(*target, parameters, folder) : SE_ERR_FNF;
}

int ShellOpener::OpenLink(std::string_view gbk, const std::string& scheme) {
    bool openable = false;
    for (std::string_view allowed : kOpenableSchemes) openable = openable || scheme == allowed;
    // The link itself stays out of the log: it may carry a password.
    if (!openable) {
        LogNotice("ShellExecute: refused a link of scheme " + scheme);
        return SE_ERR_ACCESSDENIED;
    }
    // Converted before escaping, so that the %XX groups spell UTF-8 bytes and not GBK ones.
    return Desktop::Current()->OpenUri(EscapeUri(GbkToUtf8(gbk))) ? kShellExecuteDone : SE_ERR_NOASSOC;
}

int ShellOpener::OpenTarget(const Target& target, std::string_view parameters, std::string_view folder) {
    if (IsExecutableFile(target.host)) {
        // Parameters and folder are used only here; a document is opened without them.
        const auto started = StartProgram(target.programPath, SplitCommandLine(parameters), folder);
        return started ? kShellExecuteDone : static_cast<int>(ERROR_BAD_FORMAT);
    }
    return OpenDocument(target.host) ? kShellExecuteDone : SE_ERR_NOASSOC;
}

bool ShellOpener::OpenDocument(const std::filesystem::path& host) { return Desktop::Current()->OpenUri(FileUri(host)); }

std::optional<ShellOpener::Target> ShellOpener::Locate(std::string_view file, std::string_view folder) {
    if (file.empty()) return std::nullopt;
    std::string path(file);
    if (!folder.empty() && IsRelativePath(file)) {
        path = std::string(folder);
        // Folder C:\docs and file a.txt give C:\docs\a.txt; a folder that already ends in a
        // separator gets no second one.
        if (path.back() != '\\' && path.back() != '/') path += '\\';
        path += file;
    }
    const std::filesystem::path host = HostPath(path);
    std::error_code error;
    if (!host.empty() && std::filesystem::exists(host, error)) return Target{host, path};
    // A text that names a folder means that place only, so it is not searched for elsewhere.
    return HasFolderPart(file) ? std::nullopt : OnSearchPath(file);
}

std::optional<ShellOpener::Target> ShellOpener::OnSearchPath(std::string_view name) {
    std::vector<std::string> names{std::string(name)};
    const std::string lower = LowerAscii(name);
    // The length test keeps a bare ".exe" from adding an empty name; tool.exe is also tried as
    // tool.
    if (lower.size() > 4 && lower.ends_with(".exe")) names.emplace_back(name.substr(0, name.size() - 4));
    for (const ProgramStandIn& standIn : ProgramStandIns()) {
        if (lower == standIn.windowsName) names.insert(names.end(), standIn.desktopNames.begin(), standIn.desktopNames.end());
    }
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath ? searchPath : "";
    for (const std::string& candidate : names) {
        for (std::size_t start = 0; start <= folders.size();) {
            // For "/bin:/usr/bin" the passes cover 0 to 4 and 5 to 13; the next start, 14, is past
            // the size of 13 and ends the loop.
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::filesystem::path host = std::filesystem::path(folders.substr(start, end - start)) /
                                               GbkToFileName(candidate);
            // An empty PATH entry is skipped, so it does not stand for the current directory as it
            // does in a Unix shell.
            if (end > start && IsExecutableFile(host)) return Target{host, ProgramPathOfHost(host)};
            start = end + 1;
        }
    }
    return std::nullopt;
}

}  // namespace plat::detail
