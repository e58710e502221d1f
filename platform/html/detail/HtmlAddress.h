#pragma once
// URLs as the HTML view sees them (GBK): what a link resolves to against
// the page it is on, and where a URL's bytes come from.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

enum class HtmlAddressKind { Blank, LocalFile, Web, Resource, Script, Refused };

struct HtmlAddress {
    HtmlAddressKind kind = HtmlAddressKind::Refused;
    std::string path;   // the program path of a local file
    UINT resource = 0;  // the number of a page of HtmlResources
};

// "about:blank"; "file:" URLs and program paths ("C:\...", relative ones);
// http and https; "res://" pages of the program's module; "javascript:"
// (a script, not a place); anything else is refused.
HtmlAddress ClassifyHtmlAddress(std::string_view url);

// What a blank, local or resource address holds: the page's bytes and
// the charset they are declared in outside the page (empty: none). A web
// page archive (".mht", ".mhtml") gives the page it opens with. Nullopt
// for a missing file or page and for other kinds.
struct HtmlPageBytes {
    std::string bytes;
    std::string encoding;
};
std::optional<HtmlPageBytes> ReadHtmlAddress(const HtmlAddress& address);

// A link's target: absolute ones as written, others against the folder of
// the page's URL.
std::string ResolveHtmlLink(std::string_view pageUrl, std::string_view href);

}  // namespace plat::detail
