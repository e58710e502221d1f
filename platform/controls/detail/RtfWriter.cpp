/*
 * Writes the header and tables first, then goes through the runs, giving each its control words
 * and its escaped text. RtfTables numbers the distinct fonts and colours in order of first use. It
 * must have seen the runs before Put writes the tables, because the run starts refer to fonts and
 * colours by those numbers.
 */
#include "platform/controls/detail/RtfWriter.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/controls/RichEditConstants.h"

namespace plat::detail {
namespace {

// Indexed by the upper half of pitchAndFamily, so the order is that of the family numbers.
constexpr std::string_view kRtfFamilies[] = {"\\fnil", "\\froman", "\\fswiss", "\\fmodern", "\\fscript", "\\fdecor"};

std::string RtfHex(unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02x", byte);
    return hex;
}

// Plain text of [from, to): specials escaped, bytes above 0x7F as \'hh.
void PutRtfText(std::string& out, std::string_view text, std::size_t from, std::size_t to) {
    for (std::size_t pos = from; pos < to; ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Leaves a CR LF pair to its LF, so it gives one \par. The test looks at the whole text,
        // not just up to the end of the run, so a pair split between two runs still makes one
        // break.
        if (byte == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') continue;
        if (byte == '\n' || byte == '\r') {
            out += "\\par\r\n";
        } else if (byte == '\t') {
            out += "\\tab ";
        } else if (byte == '\\' || byte == '{' || byte == '}') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte >= 0x80) {
            out += RtfHex(byte);
        } else if (byte >= 0x20) {
            // Other control characters below 0x20 match no branch and are left out.
            out += static_cast<char>(byte);
        }
    }
}

class RtfTables {
public:
    // Enters the fonts and colours beforehand; the same lookups in RtfRunStart then find them and
    // add nothing after Put has written the tables.
    explicit RtfTables(const RichContent& content) {
        for (const RichContent::Run& run : content.runs) {
            FontIndex(run.format);
            ColorIndex(run.format);
        }
    }

    std::size_t FontIndex(const RichCharFormat& format) {
        const Font font{format.face, format.charset, format.pitchAndFamily};
        const auto found = std::find(fonts_.begin(), fonts_.end(), font);
        if (found != fonts_.end()) return static_cast<std::size_t>(found - fonts_.begin());
        fonts_.push_back(font);
        return fonts_.size() - 1;
    }
    // 0: the automatic colour.
    std::size_t ColorIndex(const RichCharFormat& format) {
        // Numbers begin at 1 for colours in the list, as Put writes an empty entry in front for
        // number 0. The first colour added returns 1, the size of the list after the push.
        if (format.effects & CFE_AUTOCOLOR) return 0;
        const auto found = std::find(colors_.begin(), colors_.end(), format.color);
        if (found != colors_.end()) return static_cast<std::size_t>(found - colors_.begin()) + 1;
        colors_.push_back(format.color);
        return colors_.size();
    }

    void Put(std::string& out) const {
        out += "{\\fonttbl";
        for (std::size_t index = 0; index < fonts_.size(); ++index) {
            const Font& font = fonts_[index];
            // A family number past the end of the list is written as the last one. For 0x22 the
            // family is 2, "\fswiss", and the pitch 2, "\fprq2"; a pitch of 0 is not written.
            const std::size_t family = std::min<std::size_t>(font.pitchAndFamily >> 4, std::size(kRtfFamilies) - 1);
            out += "{\\f" + std::to_string(index) + std::string(kRtfFamilies[family]);
            if (font.pitchAndFamily & 0x03) out += "\\fprq" + std::to_string(font.pitchAndFamily & 0x03);
            out += "\\fcharset" + std::to_string(font.charset) + ' ';
            PutRtfText(out, font.face, 0, font.face.size());
            out += ";}";
        }
        out += "}\r\n{\\colortbl ;";
        for (COLORREF color : colors_) {
            out += "\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) + "\\blue" +
                   std::to_string((color >> 16) & 0xFF) + ';';
        }
        out += "}\r\n";
    }

private:
    struct Font {
        std::string face;
        BYTE charset = 0;
        BYTE pitchAndFamily = 0;
        friend bool operator==(const Font&, const Font&) = default;
    };
    std::vector<Font> fonts_;
    std::vector<COLORREF> colors_;
};

// Opens with \plain, which clears what the run before had set, so only the effects that are on
// need writing. Twips become half points: a height of 240 gives \fs24, an offset of -60 gives
// \dn6.
std::string RtfRunStart(RtfTables& tables, const RichCharFormat& format) {
    std::string out = "\\plain\\f" + std::to_string(tables.FontIndex(format)) + "\\fs" + std::to_string(format.height / 10);
    if (const std::size_t color = tables.ColorIndex(format)) out += "\\cf" + std::to_string(color);
    if (format.effects & CFE_BOLD) out += "\\b";
    if (format.effects & CFE_ITALIC) out += "\\i";
    if (format.effects & CFE_UNDERLINE) out += "\\ul";
    if (format.effects & CFE_STRIKEOUT) out += "\\strike";
    if (format.offset > 0) out += "\\up" + std::to_string(format.offset / 10);
    if (format.offset < 0) out += "\\dn" + std::to_string(-format.offset / 10);
    // The space ends the last control word. Without it a run that begins with a digit or letter
    // would be read as part of that word.
    return out + ' ';
}

}  // namespace

std::string WriteRtf(const RichContent& content) {
    RtfTables tables(content);
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0";
    tables.Put(out);
    out += "\\pard";
    std::size_t pos = 0;
    for (const RichContent::Run& run : content.runs) {
        out += RtfRunStart(tables, run.format);
        // The end is held to the size of the text in case the run lengths add up to more.
        PutRtfText(out, content.text, pos, std::min(pos + run.length, content.text.size()));
        pos += run.length;
    }
    return out + "}\r\n";
}

}  // namespace plat::detail
