#pragma once
// What the shell's "open" does with a file text: a link goes to the
// desktop's opener when its scheme is http, https or mailto and is refused
// otherwise; a path names a program to start or a file or folder to open
// with the desktop's application for it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat::detail {

class ShellOpener {
public:
    // ShellExecute's result code; an operation other than "open" (or
    // empty) has no action.
    static int Open(std::string_view operation, std::string_view file, std::string_view parameters,
                    std::string_view folder);

    // Opens a file or folder with the desktop's application for it.
    static bool OpenDocument(const std::filesystem::path& host);

    // The scheme of a link in lower case ("https"); none for a path (a
    // drive letter is no scheme).
    static std::optional<std::string> SchemeOf(std::string_view text);
    // The text as a URI: bytes outside the URI characters become %XX; a
    // file path becomes a file URI.
    static std::string EscapeUri(std::string_view utf8);
    static std::string FileUri(const std::filesystem::path& host);
    // An http, https or mailto link (GBK) to the desktop's opener; any
    // other scheme is refused.
    static int OpenLink(std::string_view gbk, const std::string& scheme);

private:
    struct Target {
        std::filesystem::path host;
        std::string programPath;
    };

    static int OpenTarget(const Target& target, std::string_view parameters, std::string_view folder);
    // Where a path or a bare program name leads; none when nowhere.
    static std::optional<Target> Locate(std::string_view file, std::string_view folder);
    static std::optional<Target> OnSearchPath(std::string_view name);
};

}  // namespace plat::detail
