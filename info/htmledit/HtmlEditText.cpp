/*
 * Text conversions for the HTML editor: character references, tag and affix stripping, URL
 * escapes, CSS lengths and the clipboard's HTML format. Each public function takes text and
 * returns a new value without shared state. The references go from GBK through UTF-8 to UTF-16
 * units, one reference per unit, and DecodeCharRefs takes the same way back, joining surrogate
 * pairs.
 */
#include "info/htmledit/HtmlEditText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/base/GbkText.h"

namespace {

constexpr std::size_t kCharRefLength = 8;  // "&#xHHHH;"

// The code points of UTF-8 text as UTF-16 units.
std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence. 0xE4 lies below 0xF0, so three bytes
        // follow the pattern, and the mask 0x7F >> 3 = 0x0F keeps its payload 4.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The second condition stops at the end of the text when a sequence is cut short.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (code > 0xFFFF) {
            // Code points above 0xFFFF need two units. Example: 0x1F600 less 0x10000 is 0xF600;
            // its upper ten bits give 0xD83D and its lower ten 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

// Chooses one to four bytes by size and puts six bits into each following byte. Example: 0x4E2D
// becomes E4 B8 AD.
std::string CodePointToUtf8(char32_t code) {
    std::string utf8;
    if (code < 0x80) {
        utf8.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
        utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return utf8;
}

// The result -1 lets UrlUnescape reject a malformed escape; CharRefAt counts such a digit as 0.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The unit of a "&#xHHHH;" at pos; -1 when none starts there.
long CharRefAt(std::string_view text, std::size_t pos) {
    // Only the form with exactly four digits counts, the one EncodeCharRefs writes. The length
    // test comes first and protects the index pos + 7.
    if (pos + kCharRefLength > text.size() || text.substr(pos, 3) != "&#x" || text[pos + 7] != ';') return -1;
    long unit = 0;
    for (std::size_t k = 3; k < 7; ++k) unit = unit * 16 + std::max(HexDigitValue(text[pos + k]), 0);
    return unit;
}

// One character in GBK; "?" when GBK lacks it.
std::string CodePointToGbk(char32_t code) {
    // An empty conversion result is taken to mean that GBK has no such character.
    std::string gbk = plat::Utf8ToGbk(CodePointToUtf8(code));
    return gbk.empty() ? std::string("?") : gbk;
}

// The bytes are made unsigned first, because tolower is undefined for negative values and GBK
// bytes can be negative as char.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Writes the eight digits of one offset in place of the zeros after `key`.
void FillClipboardOffset(std::string& text, std::string_view key, std::size_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08u", static_cast<unsigned>(value));
    // Replacing eight characters by eight keeps all later positions as they were, so offsets can
    // be filled in one by one. This needs key to be present and the value to stay below 100000000.
    text.replace(text.find(key) + key.size(), 8, digits);
}

}  // namespace

// Leaves units up to 126 as they are, markup characters included, and writes the rest as
// references, so the result is pure ASCII. U+4E2D becomes "&#x4E2D;".
CString EncodeCharRefs(const CString& gbk) {
    std::string out;
    out.reserve(gbk.str().size() * kCharRefLength);
    for (const char16_t unit : Utf8ToUtf16(plat::GbkToUtf8(gbk.str()))) {
        // A zero unit ends the text.
        if (unit == 0) break;
        if (unit > 126) {
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#x%04X;", static_cast<unsigned>(unit));
            out += ref;
        } else {
            out.push_back(static_cast<char>(unit));
        }
    }
    return CString(out);
}

// Bytes outside a reference are copied unchanged, so text that is already GBK passes through.
CString DecodeCharRefs(const CString& text) {
    const std::string_view in = text.str();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const long unit = CharRefAt(in, i);
        if (unit < 0) {
            out.push_back(in[i++]);
            continue;
        }
        i += kCharRefLength;
        char32_t code = static_cast<char32_t>(unit);
        const long low = CharRefAt(in, i);
        // A high unit directly followed by a low one forms a single character: "&#xD83D;&#xDE00;"
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both references are then consumed.
        if (unit >= 0xD800 && unit < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
            i += kCharRefLength;
        }
        out += CodePointToGbk(code);
    }
    return CString(out);
}

// Removes the tag only if it encloses the whole trimmed text; otherwise the trimmed text comes
// back. With tag "p", " <p align=x>Hi</P> " gives "Hi".
CString StripOuterTag(const CString& text, const CString& tag) {
    CString trimmed = text;
    trimmed.Trim(" \t\r\n");
    CString upper = tag;
    upper.MakeUpper();
    const std::string_view body = trimmed.str();
    const std::string open = "<" + upper.str();
    const std::string close = "</" + upper.str() + ">";
    if (!StartsWithNoCase(body, open) || body.size() < open.size() + close.size() ||
        !StartsWithNoCase(body.substr(body.size() - close.size()), close)) {
        return trimmed;
    }
    const std::size_t start = body.find('>');
    // The first '>' must lie before the closing tag. In "<p</p>" it belongs to the closing tag
    // itself, and the length computed below would wrap around.
    if (start == std::string_view::npos || start + 1 > body.size() - close.size()) return trimmed;
    return CString(body.substr(start + 1, body.size() - close.size() - start - 1));
}

// Removes one occurrence at most, ignoring case. "12PT" with affix "pt" at the end gives "12".
CString RemoveAffix(const CString& text, const CString& affix, BOOL atEnd) {
    const int length = affix.GetLength();
    if (text.IsEmpty() || affix.IsEmpty() || text.GetLength() < length) return text;
    if (atEnd) {
        return text.Right(length).CompareNoCase(affix) == 0 ? text.Left(text.GetLength() - length) : text;
    }
    return text.Left(length).CompareNoCase(affix) == 0 ? text.Mid(length) : text;
}

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". A '%' without two hex digits
// after it is kept, and so is '+'.
CString UrlUnescape(const CString& text) {
    const std::string_view in = text.str();
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && HexDigitValue(in[i + 1]) >= 0 && HexDigitValue(in[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigitValue(in[i + 1]) * 16 + HexDigitValue(in[i + 2])));
            i += 2;
        } else {
            out.push_back(in[i]);
        }
    }
    return CString(out);
}

int CssLengthToPixels(const CString& text) {
    // A page's length may be any number: it is saturated to an int before
    // and after the unit's factor, in 64 bits.
    constexpr long long kMost = std::numeric_limits<int>::max();
    // strtoll stops at the unit, so "12pt" gives 12; text without a leading number gives 0 and
    // returns below.
    const long long value = std::clamp<long long>(std::strtoll(text, nullptr, 10), -kMost, kMost);
    if (value == 0) return 0;
    struct CssUnit {
        const char* name;
        long long times;
        long long per;
    };
    // Factors are whole fractions to stay in integers: 12pt is 12 * 4 / 3 = 16 pixels, 10mm is 10
    // * 38 / 10 = 38.
    static constexpr CssUnit kCssUnits[] = {{"pt", 4, 3}, {"mm", 38, 10}, {"cm", 38, 1}, {"pc", 16, 1}, {"in", 96, 1}};
    for (const CssUnit& unit : kCssUnits) {
        // The search starts at index 1, since a unit has to follow at least one character. Without
        // a listed unit the number itself is taken as pixels.
        if (text.Find(unit.name, 1) >= 1) return static_cast<int>(std::clamp(value * unit.times / unit.per, -kMost, kMost));
    }
    return static_cast<int>(value);
}

// The clipboard's HTML format wants byte offsets from the start of the text, which are known only
// once all is joined; zeros hold their places until then. The header is 97 bytes long, so
// StartHTML becomes 00000097, and StartFragment, the position of its marker, 00000111.
std::string HtmlClipboardText(const std::string& html) {
    std::string text =
        "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\nEndFragment:00000000\r\n"
        "<html><body>\r\n<!--StartFragment -->\r\n";
    text += html;
    text += "\r\n<!--EndFragment-->\r\n</body>\r\n</html>";
    FillClipboardOffset(text, "StartHTML:", text.find("<html>"));
    FillClipboardOffset(text, "EndHTML:", text.size());
    FillClipboardOffset(text, "StartFragment:", text.find("<!--StartFrag"));
    FillClipboardOffset(text, "EndFragment:", text.find("<!--EndFrag"));
    return text;
}
