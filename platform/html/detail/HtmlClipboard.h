#pragma once
// Selected HTML on the clipboard as browsers put it there: "HTML Format"
// (UTF-8, the fragment between its markers, with the offsets of the
// format's header) and the plain text as CF_TEXT (GBK).

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Handle.h"

namespace plat::detail {

// False when there is nothing to put or the clipboard is not to be had.
bool PutHtmlOnClipboard(HWND owner, std::string_view gbkHtml, std::string_view gbkText);
// What a paste inserts (GBK HTML): the fragment of "HTML Format", else the
// text as HTML; nullopt when the clipboard holds neither.
std::optional<std::string> HtmlFromClipboard(HWND owner);

}  // namespace plat::detail
