#include "platform/base/GbkText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace plat {
namespace detail {
namespace {

// A descriptor keeps conversion state, so each thread owns its own.
using IconvHandle = std::unique_ptr<void, int (*)(iconv_t)>;

IconvHandle OpenIconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return IconvHandle(nullptr, iconv_close);
    return IconvHandle(cd, iconv_close);
}

iconv_t GbkDecoder() {
    thread_local const IconvHandle handle = OpenIconv("UTF-8", "GBK");
    return handle.get();
}

iconv_t GbkEncoder() {
    thread_local const IconvHandle handle = OpenIconv("GBK", "UTF-8");
    return handle.get();
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Converts the longest valid prefix of in, appending to out; returns the
// bytes of in consumed.
std::size_t ConvertPrefix(iconv_t cd, std::string_view in, std::string& out) {
    if (cd == nullptr) return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[512];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t result = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - left;
}

// Converts everything, appending to out; at each undecodable spot appends
// replacement and skips skipLength(rest) bytes.
void AppendLossy(iconv_t cd, std::string_view in, std::size_t (*skipLength)(std::string_view),
                 std::string_view replacement, std::string& out) {
    std::size_t pos = 0;
    while (pos < in.size()) {
        pos += ConvertPrefix(cd, in.substr(pos), out);
        if (pos < in.size()) {
            out += replacement;
            pos += skipLength(in.substr(pos));
        }
    }
}

std::string ConvertLossy(iconv_t cd, std::string_view in,
                         std::size_t (*skipLength)(std::string_view),
                         std::string_view replacement) {
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    AppendLossy(cd, in, skipLength, replacement, out);
    return out;
}

std::size_t UndecodableGbkLength(std::string_view rest) {
    bool pair = rest.size() > 1 && IsGbkLeadByte(rest[0]) && IsGbkTrailByte(rest[1]) &&
                static_cast<unsigned char>(rest[1]) >= 0x80;
    return pair ? 2 : 1;
}

// Length of the well-formed UTF-8 sequence at the start of text, 0 if none
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xF5   ? 0
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || text.size() < length) return 0;
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

std::size_t InvalidUtf8Length(std::string_view rest) {
    std::size_t length = Utf8SequenceLength(rest);
    return length == 0 ? 1 : length;
}

// ---- File names -----------------------------------------------------------

// True when ch converts through `there` and `back` to exactly itself.
bool RoundTrips(std::string_view ch, iconv_t there, iconv_t back) {
    std::string converted;
    if (ConvertPrefix(there, ch, converted) != ch.size()) return false;
    std::string again;
    return ConvertPrefix(back, converted, again) == converted.size() && again == ch;
}

// Length of the character at the start of text that the other encoding
// holds too, 0 if none. '%' is never a character: it is the escape.
std::size_t GbkCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) return c == '%' ? 0 : 1;
    std::size_t length = GbkCharLength(text, 0);
    return RoundTrips(text.substr(0, length), GbkDecoder(), GbkEncoder()) ? length : 0;
}

std::size_t Utf8CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) return c == '%' ? 0 : 1;
    std::size_t length = Utf8SequenceLength(text);
    return length != 0 && RoundTrips(text.substr(0, length), GbkEncoder(), GbkDecoder()) ? length
                                                                                       : 0;
}

std::string GbkCharacterToUtf8(std::string_view ch) {
    std::string out;
    ConvertPrefix(GbkDecoder(), ch, out);
    return out;
}

std::string Utf8CharacterToGbk(std::string_view ch) {
    std::string out;
    ConvertPrefix(GbkEncoder(), ch, out);
    return out;
}

// One direction of the file-name mapping.
struct EscapeSide {
    std::size_t (*characterLength)(std::string_view);       // in this encoding
    std::size_t (*otherCharacterLength)(std::string_view);  // in the output's
    std::string (*convertCharacter)(std::string_view);
};

const EscapeSide kGbkSide{GbkCharacterLength, Utf8CharacterLength, GbkCharacterToUtf8};
const EscapeSide kFileNameSide{Utf8CharacterLength, GbkCharacterLength, Utf8CharacterToGbk};

enum class TokenKind { Character, Escape, Raw };

struct EscapeToken {
    TokenKind kind;
    std::size_t length;
    unsigned char byte;  // the escaped or raw byte
};

// Every decision of the rule for one input, made from the end backwards
// because each depends only on what follows it.
struct EscapeScan {
    const EscapeSide& side;
    std::string_view text;
    std::vector<EscapeToken> tokens;       // the token that would start at each position
    std::vector<bool> percentRawInInput;   // '%' before text[q..] is read raw
    std::vector<bool> percentRawInOutput;  // '%' before the output of text[q..] is read raw
};

// The byte named by two upper-case hex digits at q, if it can be escaped.
int EscapableByteAt(std::string_view text, std::size_t q) {
    if (q + 2 > text.size()) return -1;
    unsigned value = 0;
    for (std::size_t i = q; i < q + 2; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') value = value * 16 + (c - '0');
        else if (c >= 'A' && c <= 'F') value = value * 16 + (c - 'A' + 10);
        else return -1;
    }
    return value == '%' || value >= 0x80 ? static_cast<int>(value) : -1;
}

void AppendOutput(const EscapeScan& scan, std::size_t pos, std::string& out) {
    const EscapeToken& token = scan.tokens[pos];
    if (token.kind == TokenKind::Character) {
        out += scan.side.convertCharacter(scan.text.substr(pos, token.length));
    } else if (token.kind == TokenKind::Escape) {
        out += static_cast<char>(token.byte);
    } else {
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", token.byte);
        out += escape;
    }
}

// The first `count` output bytes of text[q..] (fewer at the end).
std::string OutputPrefix(const EscapeScan& scan, std::size_t q, std::size_t count) {
    std::string out;
    while (q < scan.text.size() && out.size() < count) {
        AppendOutput(scan, q, out);
        q += scan.tokens[q].length;
    }
    return out;
}

// Byte b placed raw before text[q..] in the input is read as a raw byte.
bool StaysRawInInput(const EscapeScan& scan, unsigned char b, std::size_t q) {
    if (b == '%') return scan.percentRawInInput[q];
    std::string probe(1, static_cast<char>(b));
    probe += scan.text.substr(q, 3);
    return scan.side.characterLength(probe) == 0;
}

// Byte b, written raw before the output of text[q..], is read back there
// as a raw byte, so "%XX" naming it may stay an escape.
bool StaysRawInOutput(const EscapeScan& scan, unsigned char b, std::size_t q) {
    if (b == '%') return scan.percentRawInOutput[q];
    std::string probe(1, static_cast<char>(b));
    probe += OutputPrefix(scan, q, 3);
    return scan.side.otherCharacterLength(probe) == 0;
}

EscapeToken TokenAt(const EscapeScan& scan, std::size_t pos) {
    std::string_view text = scan.text;
    int escaped = text[pos] == '%' ? EscapableByteAt(text, pos + 1) : -1;
    if (escaped >= 0 && StaysRawInOutput(scan, static_cast<unsigned char>(escaped), pos + 3)) {
        return {TokenKind::Escape, 3, static_cast<unsigned char>(escaped)};
    }
    if (std::size_t length = scan.side.characterLength(text.substr(pos))) {
        return {TokenKind::Character, length, 0};
    }
    return {TokenKind::Raw, 1, static_cast<unsigned char>(text[pos])};
}

// A '%' before text[q..] is raw unless the hex digits at q make an escape,
// which they do when their byte stays raw in the output; a '%' before the
// output of text[q..] meets the same digits there, and the same test with
// the sides swapped.
void ScanPosition(EscapeScan& scan, std::size_t q) {
    int next = EscapableByteAt(scan.text, q);
    unsigned char b = static_cast<unsigned char>(next);
    scan.percentRawInInput[q] = next < 0 || !StaysRawInOutput(scan, b, q + 2);
    scan.percentRawInOutput[q] = next < 0 || !StaysRawInInput(scan, b, q + 2);
    if (q < scan.text.size()) scan.tokens[q] = TokenAt(scan, q);
}

std::string ConvertFileName(const EscapeSide& side, std::string_view text) {
    if (IsAscii(text) && text.find('%') == std::string_view::npos) return std::string(text);
    std::size_t size = text.size();
    EscapeScan scan{side, text, std::vector<EscapeToken>(size),
                    std::vector<bool>(size + 1, true), std::vector<bool>(size + 1, true)};
    for (std::size_t q = size + 1; q-- > 0;) ScanPosition(scan, q);
    return OutputPrefix(scan, 0, std::string::npos);
}

}  // namespace
}  // namespace detail

bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsGbkTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
    bool pair = pos + 1 < text.size() && IsGbkLeadByte(text[pos]) && IsGbkTrailByte(text[pos + 1]);
    return pair ? 2 : 1;
}

// Mostly ASCII texts (tables of numbers) are copied run by run; only the
// runs of other bytes go through the decoder. A run steps by whole
// characters, since a trail byte may lie in the ASCII range.
std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    for (std::size_t pos = 0; pos < gbk.size();) {
        std::size_t end = pos;
        while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) < 0x80) ++end;
        out.append(gbk.substr(pos, end - pos));
        pos = end;
        while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) >= 0x80) {
            end += IsGbkLeadByte(static_cast<unsigned char>(gbk[end])) ? 2 : 1;
        }
        end = std::min(end, gbk.size());
        detail::AppendLossy(detail::GbkDecoder(), gbk.substr(pos, end - pos), detail::UndecodableGbkLength,
                            u8"\uFFFD", out);
        pos = end;
    }
    return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (detail::IsAscii(utf8)) return std::string(utf8);
    return detail::ConvertLossy(detail::GbkEncoder(), utf8, detail::InvalidUtf8Length, "");
}

std::string GbkToFileName(std::string_view gbk) {
    return detail::ConvertFileName(detail::kGbkSide, gbk);
}

std::string FileNameToGbk(std::string_view utf8Name) {
    return detail::ConvertFileName(detail::kFileNameSide, utf8Name);
}

}  // namespace plat
