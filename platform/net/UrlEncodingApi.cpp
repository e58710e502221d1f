/*
 * Escapes text byte by byte for addresses and form bodies. The public functions share
 * PercentEncode and differ in the test that decides which bytes stay and in whether a blank
 * becomes a plus sign.
 */
#include "platform/net/UrlEncodingApi.h"

namespace plat {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// The percent sign passes this test, which is what keeps existing escapes from being encoded
// twice.
bool MayStandInUrl(unsigned char byte) {
    return byte > 0x20 && byte < 0x7F && std::string_view("\"<>\\^`{|}").find(static_cast<char>(byte)) ==
                                             std::string_view::npos;
}

// Every byte the test does not keep as "%XX"; blanks as "+" when asked.
std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char), bool blankAsPlus) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up shift to a digit index of 0 to 15: 0xD6 gives D and
        // 6, written as %D6.
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out += c;
        } else if (blankAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string EncodeUrl(std::string_view url) { return PercentEncode(url, &MayStandInUrl, false); }

std::string EncodeUrlPart(std::string_view text, bool form) { return PercentEncode(text, &IsUnreserved, form); }

std::string EncodeForm(const std::vector<HttpFormField>& fields) {
    std::string out;
    for (const HttpFormField& field : fields) {
        // Even a field with an empty name and value adds "=", so out is empty only before the
        // first field. The pairs a, "x y" and b, "1&2" give a=x+y&b=1%262.
        if (!out.empty()) out += '&';
        out += EncodeUrlPart(field.name, true);
        out += '=';
        out += EncodeUrlPart(field.value, true);
    }
    return out;
}

}  // namespace plat
