#pragma once
// URLs as the HTML view sees them (GBK): what a link resolves to against
// the page it is on, and where a URL's bytes come from.

#include <string>
#include <string_view>

namespace plat::detail {

enum class HtmlAddressKind { Blank, LocalFile, Web, Refused };

struct HtmlAddress {
    HtmlAddressKind kind = HtmlAddressKind::Refused;
    std::string path;  // the program path of a local file
};

// "about:blank"; "file:" URLs and program paths ("C:\...", relative ones);
// http and https; anything else is refused.
HtmlAddress ClassifyHtmlAddress(std::string_view url);

// A link's target: absolute ones as written, others against the folder of
// the page's URL.
std::string ResolveHtmlLink(std::string_view pageUrl, std::string_view href);

}  // namespace plat::detail
