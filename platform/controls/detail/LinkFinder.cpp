/*
 * Scans a text once from left to right, asking LinkLength for a link wherever a word may start. A
 * link found is jumped over whole; otherwise the scan moves on by one character and notes whether
 * the next one may begin a word.
 */
#include "platform/controls/detail/LinkFinder.h"

#include <array>

#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

constexpr std::array<std::string_view, 10> kLinkStarts = {"http://", "https://", "ftp://",  "mailto:", "file:",
                                                         "news:",   "telnet:",  "gopher:", "nntp:",   "www."};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view text, std::size_t pos, std::string_view start) {
    // pos must not lie past the end, or the subtraction would wrap.
    if (text.size() - pos < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (AsciiLower(text[pos + i]) != start[i]) return false;
    }
    return true;
}

bool InLink(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x7F up stop the link, so a double-byte character ends it at its lead byte.
    if (byte <= 0x20 || byte >= 0x7F) return false;
    return std::string_view("<>\"{}|\\^`[]").find(c) == std::string_view::npos;
}

bool EndsSentence(char c) { return std::string_view(".,;:!?')").find(c) != std::string_view::npos; }

// The length of the link starting at pos, 0 when none starts there.
std::size_t LinkLength(std::string_view text, std::size_t pos) {
    const char first = AsciiLower(text[pos]);
    // A quick filter on the first letters of kLinkStarts; a start with a new first letter must be
    // added here too.
    if (std::string_view("hfmntgw").find(first) == std::string_view::npos) return 0;
    for (std::string_view start : kLinkStarts) {
        if (start[0] != first || !StartsNoCase(text, pos, start)) continue;
        std::size_t end = pos + start.size();
        while (end < text.size() && InLink(text[end])) ++end;
        while (end > pos + start.size() && EndsSentence(text[end - 1])) --end;
        return end > pos + start.size() ? end - pos : 0;
    }
    return 0;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> FindLinks(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> links;
    bool wordStart = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (wordStart) {
            if (const std::size_t length = LinkLength(text, pos)) {
                links.emplace_back(pos, pos + length);
                pos += length;
                // wordStart stays true, so a link may follow directly.
                continue;
            }
        }
        // A double-byte character is stepped over whole, so its trail byte
        // never starts a link.
        const std::size_t length = byte < 0x80 ? 1 : GbkCharLength(text, pos);
        const bool alphanumeric = (byte >= '0' && byte <= '9') || (AsciiLower(static_cast<char>(byte)) >= 'a' &&
                                                                   AsciiLower(static_cast<char>(byte)) <= 'z');
        wordStart = length == 2 || !alphanumeric;
        pos += length;
    }
    return links;
}

}  // namespace plat::detail
