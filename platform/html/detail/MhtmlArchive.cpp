/*
 * Splits a saved web page into its MIME parts and decodes each body to bytes. Parse reads the
 * message headers for the boundary and start id, then scans line by line for boundary lines and
 * passes the text between two of them to MhtmlReadPart, which reads headers the same way and
 * undoes the transfer encoding. All the readers share one convention: an offset `at` that moves
 * forward through the text and stands one past its size when the last line is used up.
 */
#include "platform/html/detail/MhtmlArchive.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

namespace {

using MhtmlHeaders = std::vector<std::pair<std::string, std::string>>;

std::string_view MhtmlTrimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The next line without its end; `at` moves past it.
std::string_view MhtmlLine(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Size plus one marks the end, which lets callers loop while at <= size. For "abc" the offset
    // becomes 4 and the loop stops; for "abc\n" it becomes 4, the size, and one more, empty line
    // follows.
    at = std::min(end + 1, text.size() + 1);
    return line;
}

// Header lines up to the first empty one (folded lines joined), names in
// lower case; `at` moves to the body.
MhtmlHeaders MhtmlReadHeaders(std::string_view text, std::size_t& at) {
    MhtmlHeaders headers;
    while (at <= text.size()) {
        const std::string_view line = MhtmlLine(text, at);
        if (line.empty()) break;
        // Without an earlier header there is nothing to extend, and back() on the empty list would
        // be undefined; such a line is read as an ordinary one.
        if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
            headers.back().second += " " + std::string(MhtmlTrimmed(line));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        headers.emplace_back(XmlLower(MhtmlTrimmed(line.substr(0, colon))),
                             std::string(MhtmlTrimmed(line.substr(colon + 1))));
    }
    return headers;
}

// Keys were lowered on reading, so the name must be given in lower case. The first of several
// equal headers wins, and a missing one reads like an empty one.
std::string MhtmlHeader(const MhtmlHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (key == name) return value;
    }
    return {};
}

// A parameter of a header value ("boundary", "charset"), unquoted.
std::string MhtmlParameter(std::string_view value, std::string_view name) {
    // Lowering keeps the length, so offsets found in the copy fit the original, from which the
    // value is taken with its case intact.
    const std::string lower = XmlLower(value);
    for (std::size_t at = lower.find(std::string(name) + "="); at != std::string::npos;
         at = lower.find(std::string(name) + "=", at + 1)) {
        // Skips a hit inside a longer name: in "x-charset=a; charset=b" the first match follows a
        // '-', so the result is "b".
        if (at > 0 && lower[at - 1] != ';' && !std::isspace(static_cast<unsigned char>(lower[at - 1]))) continue;
        std::string_view rest = value.substr(at + name.size() + 1);
        if (!rest.empty() && rest.front() == '"') {
            rest.remove_prefix(1);
            return std::string(rest.substr(0, rest.find('"')));
        }
        return std::string(MhtmlTrimmed(rest.substr(0, rest.find(';'))));
    }
    return {};
}

int MhtmlHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Soft line breaks vanish and =XX becomes one byte: in "a=3D=\r\nb", 3D gives 3*16+13 = 61, which
// is '=', and the break is dropped, leaving "a=b". An '=' that fits neither form is kept as it
// stands.
std::string MhtmlQuotedPrintable(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            bytes += text[i];
        } else if (text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            i += 1;
        } else if (i + 2 < text.size() && MhtmlHex(text[i + 1]) >= 0 && MhtmlHex(text[i + 2]) >= 0) {
            bytes += static_cast<char>(MhtmlHex(text[i + 1]) * 16 + MhtmlHex(text[i + 2]));
            i += 2;
        } else {
            bytes += '=';
        }
    }
    return bytes;
}

std::string MhtmlBase64(std::string_view text) {
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        if (c >= '0' && c <= '9') value = c - '0' + 52;
        if (c == '+') value = 62;
        if (c == '/') value = 63;
        // Line breaks and the '=' padding carry no bits; the count left at the end tells how many
        // bytes remain.
        if (value < 0) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>(bits >> 8);
            bytes += static_cast<char>(bits);
            bits = 0;
            count = 0;
        }
    }
    // Two leftover digits hold 12 bits, of which the top 8 are a byte; three hold 18 and give two.
    // "TWE=" leaves 19, 22 and 4, so bits is 79236: shifted by 10 it gives 77 'M', by 2 the low
    // byte 97 'a'. A single digit is too short for a byte and adds nothing.
    if (count == 2) bytes += static_cast<char>(bits >> 4);
    if (count == 3) {
        bytes += static_cast<char>(bits >> 10);
        bytes += static_cast<char>(bits >> 2);
    }
    return bytes;
}

MhtmlPart MhtmlReadPart(std::string_view text) {
    std::size_t at = 0;
    const MhtmlHeaders headers = MhtmlReadHeaders(text, at);
    const std::string type = MhtmlHeader(headers, "content-type");
    const std::string encoding = XmlLower(MhtmlHeader(headers, "content-transfer-encoding"));
    std::string id = MhtmlHeader(headers, "content-id");
    if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
    // The offset may be one past the size when the headers run to the end, and substr would throw
    // there.
    const std::string_view body = at < text.size() ? text.substr(at) : std::string_view();
    MhtmlPart part{XmlLower(MhtmlTrimmed(std::string_view(type).substr(0, type.find(';')))),
                   MhtmlParameter(type, "charset"),
                   MhtmlHeader(headers, "content-location"),
                   id,
                   {}};
    // Encodings other than these two, or none, leave the body as it is.
    part.body = encoding == "quoted-printable" ? MhtmlQuotedPrintable(body)
                : encoding == "base64"         ? MhtmlBase64(body)
                                               : std::string(body);
    return part;
}

}  // namespace

std::optional<MhtmlArchive> MhtmlArchive::Parse(std::string_view bytes) {
    std::size_t at = 0;
    const MhtmlHeaders headers = MhtmlReadHeaders(bytes, at);
    const std::string type = MhtmlHeader(headers, "content-type");
    const std::string boundary = MhtmlParameter(type, "boundary");
    if (XmlLower(type).rfind("multipart/", 0) != 0 || boundary.empty()) return std::nullopt;
    MhtmlArchive archive;
    archive.start_ = MhtmlParameter(type, "start");
    // Brackets come off here as they do from each part's content id, since Page compares the two
    // as plain strings.
    if (archive.start_.size() >= 2 && archive.start_.front() == '<') {
        archive.start_ = archive.start_.substr(1, archive.start_.size() - 2);
    }
    // Each part lies between two lines of "--" and the boundary; the
    // line end before a boundary line belongs to it.
    const std::string delimiter = "--" + boundary;
    // Stays npos until the first boundary line, so text before it is not taken for a part.
    std::size_t part = std::string_view::npos;
    while (at <= bytes.size()) {
        const std::size_t lineStart = at;
        const std::string_view line = MhtmlLine(bytes, at);
        if (line.rfind(delimiter, 0) != 0) continue;
        if (part != std::string_view::npos) {
            std::size_t end = lineStart;
            // Both checks against part keep an empty part from reaching back into the boundary
            // line before it.
            if (end > part && bytes[end - 1] == '\n') --end;
            if (end > part && bytes[end - 1] == '\r') --end;
            archive.parts_.push_back(MhtmlReadPart(bytes.substr(part, end - part)));
        }
        // Two dashes after the boundary close the message, and whatever follows is ignored. A part
        // is stored only once a boundary line ends it.
        if (line.substr(delimiter.size()).rfind("--", 0) == 0) break;
        part = std::min(at, bytes.size());
    }
    if (archive.parts_.empty()) return std::nullopt;
    return archive;
}

const MhtmlPart& MhtmlArchive::Page() const {
    for (const MhtmlPart& part : parts_) {
        if (!start_.empty() && part.contentId == start_) return part;
    }
    for (const MhtmlPart& part : parts_) {
        if (part.contentType == "text/html") return part;
    }
    // Parse returns no archive without parts, which front() relies on. The reference points into
    // the archive and lives no longer than its parts.
    return parts_.front();
}

}  // namespace plat::detail
