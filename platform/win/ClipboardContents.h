#pragma once
// Clipboard contents as they cross to and from a display: one entry per
// type, with the bytes other programs expect ("text/plain;charset=utf-8",
// "text/html", "image/bmp", "image/png", or kRegisteredFormatPrefix and
// the name of a registered format for the program's own formats).

#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr std::string_view kUtf8TextType = "text/plain;charset=utf-8";
inline constexpr std::string_view kHtmlType = "text/html";
inline constexpr std::string_view kBmpType = "image/bmp";
inline constexpr std::string_view kPngType = "image/png";
inline constexpr std::string_view kRegisteredFormatPrefix = "application/x-jolenstar-";

struct ClipboardItem {
    std::string type;
    std::string bytes;
};

using ClipboardContents = std::vector<ClipboardItem>;

}  // namespace plat
