/*
 * Sorts URLs into kinds, reads the bytes behind those that are local, and joins relative links to
 * the folder of their page. ClassifyHtmlAddress tries known prefixes first and takes what has no
 * scheme as a file path. Its result goes to ReadHtmlAddress, which gives bytes for blank, file and
 * resource addresses and unpacks web archives. ResolveHtmlLink works on text alone and touches no
 * file.
 */
#include "platform/html/detail/HtmlAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/base/GbkText.h"
#include "platform/html/HtmlResources.h"
#include "platform/html/detail/HtmlXml.h"
#include "platform/html/detail/MhtmlArchive.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProgramFolder.h"

namespace plat::detail {

namespace {

bool HtmlAddressStartsWith(std::string_view text, std::string_view prefix) {
    // std::tolower needs an unsigned value; GBK bytes above 7F would be negative where char is
    // signed.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// "scheme:" of a URL; a drive letter is no scheme.
std::string_view HtmlAddressScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    // In "C:\a.htm" the colon is at 1, so it is taken for a drive and not a scheme.
    if (colon == std::string_view::npos || colon < 2) return {};
    const std::string_view scheme = url.substr(0, colon);
    const bool plain = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    return plain ? scheme : std::string_view{};
}

// Where the last separator ends, stepping over GBK characters whose trail
// byte looks like one; npos when there is none.
std::size_t HtmlAddressFolderEnd(std::string_view url) {
    std::size_t end = std::string_view::npos;
    // The trail byte of a GBK character can be 5C, the code of a backslash, so the walk goes by
    // characters and not by bytes.
    for (std::size_t i = 0; i < url.size(); i += GbkCharLength(url, i)) {
        // One past the separator: "a/b/c.htm" gives 4, and the folder "a/b/" keeps its slash.
        if (url[i] == '\\' || url[i] == '/') end = i + 1;
    }
    return end;
}

// "res://<module>/<number>" of the program's own module.
HtmlAddress HtmlResourceAddress(std::string_view url) {
    const std::string_view rest = url.substr(6);
    const std::size_t slash = rest.find('/');
    const std::string_view modulePath = ProgramFolder::kModulePath;
    const std::string_view module = modulePath.substr(modulePath.rfind('\\') + 1);
    // The prefix test ignores case; together with the equal length it compares the whole module
    // name.
    if (slash == std::string_view::npos || !HtmlAddressStartsWith(rest.substr(0, slash), module) ||
        slash != module.size()) {
        return {};
    }
    const std::string_view number = rest.substr(slash + 1);
    // Digits only and at most five of them, so the number is at most 99999 and std::stoul cannot
    // throw.
    if (number.empty() || number.size() > 5 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    HtmlAddress address{HtmlAddressKind::Resource, {}};
    address.resource = static_cast<UINT>(std::stoul(std::string(number)));
    return address;
}

}  // namespace

HtmlAddress ClassifyHtmlAddress(std::string_view url) {
    if (url.empty()) return {};
    if (HtmlAddressStartsWith(url, "about:blank")) return {HtmlAddressKind::Blank, {}};
    if (HtmlAddressStartsWith(url, "http://") || HtmlAddressStartsWith(url, "https://")) {
        return {HtmlAddressKind::Web, {}};
    }
    if (HtmlAddressStartsWith(url, "res://")) return HtmlResourceAddress(url);
    if (HtmlAddressStartsWith(url, "javascript:")) return {HtmlAddressKind::Script, {}};
    // A local file's query and fragment are for the page, not the file.
    url = url.substr(0, url.find_first_of("?#"));
    if (HtmlAddressStartsWith(url, "file:")) {
        std::string_view path = url.substr(5);
        while (!path.empty() && (path.front() == '/' || path.front() == '\\')) path.remove_prefix(1);
        return {HtmlAddressKind::LocalFile, std::string(path)};
    }
    // This has to follow the tests for known schemes. What still has one, such as "ftp:", is
    // refused.
    if (!HtmlAddressScheme(url).empty()) return {};
    return {HtmlAddressKind::LocalFile, std::string(url)};
}

std::optional<HtmlPageBytes> ReadHtmlAddress(const HtmlAddress& address) {
    std::optional<std::string> bytes;
    switch (address.kind) {
    // A blank page is empty bytes, which is a success; nullopt is kept for what cannot be read.
    case HtmlAddressKind::Blank: bytes = std::string(); break;
    case HtmlAddressKind::LocalFile: bytes = ReadFileContents(address.path); break;
    case HtmlAddressKind::Resource: bytes = HtmlResources::Find(address.resource); break;
    default: break;
    }
    if (!bytes) return std::nullopt;
    const std::string_view path = address.path;
    // A resource address has an empty path, so only files can be taken for archives.
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string_view::npos ? std::string() : XmlLower(path.substr(dot));
    if (extension == ".mht" || extension == ".mhtml") {
        // A file with an archive's extension that does not parse as one falls through and is given
        // as it is.
        if (const std::optional<MhtmlArchive> archive = MhtmlArchive::Parse(*bytes)) {
            return HtmlPageBytes{archive->Page().body, archive->Page().charset};
        }
    }
    return HtmlPageBytes{std::move(*bytes), {}};
}

std::string ResolveHtmlLink(std::string_view pageUrl, std::string_view href) {
    // The scheme test does not count a drive letter, so "D:\x.gif" needs the check of its second
    // character.
    if (href.empty() || !HtmlAddressScheme(href).empty() || href.front() == '\\' || href.front() == '/' ||
        (href.size() > 1 && href[1] == ':')) {
        return std::string(href);
    }
    const std::size_t folderEnd = HtmlAddressFolderEnd(pageUrl);
    // Without a folder to join to, the link stays as written.
    if (folderEnd == std::string_view::npos || ClassifyHtmlAddress(pageUrl).kind == HtmlAddressKind::Blank) {
        return std::string(href);
    }
    // The parts are joined without tidying: "C:\a\b.htm" and "../c.gif" give "C:\a\../c.gif".
    return std::string(pageUrl.substr(0, folderEnd)) + std::string(href);
}

}  // namespace plat::detail
