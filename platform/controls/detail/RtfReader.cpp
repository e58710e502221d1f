/*
 * Turns RTF bytes into text with formats in one forward pass. Parse takes a byte at a time:
 * backslash sequences go through ControlWord to ControlSymbol or Apply, other bytes to Text, which
 * routes them by the destination of the innermost group. An opening brace copies the top group and
 * a closing one drops it, so a change of format or destination ends with its group. The font and
 * colour tables are shared by the whole parse and looked up when \f or \cf is read, so they must
 * come before the text that uses them.
 */
#include "platform/controls/detail/RtfReader.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/controls/RichEditConstants.h"

namespace plat::detail {
namespace {

// Matched only against the first control word of a group. A group that starts with one of these is
// dropped together with the groups inside it.
constexpr std::array<std::string_view, 20> kSkippedDestinations = {
    "info",   "stylesheet", "pict",     "object",   "header",  "footer",   "headerl",  "headerr",  "footerl",   "footerr",
    "footnote", "filetbl",  "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata", "datastore",
    "latentstyles"};
// The order matters: a word's index is the family number that goes into the upper half of
// pitchAndFamily, so "fswiss" at index 2 gives 0x20.
constexpr std::array<std::string_view, 6> kRtfFamilyWords = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
// In twips, twenty to a point: 12 points, the same as \fs24.
constexpr LONG kRtfDefaultHeight = 240;

std::string CodePointToGbk(long code) {
    if (code < 0) code += 0x10000;
    std::string utf8;
    const auto c = static_cast<unsigned long>(code);
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return Utf8ToGbk(utf8);
}

// Holds the state of one parse. The group stack keeps at least one entry, since the constructor
// puts in the base group and CloseGroup leaves it there; Current relies on that.
class RtfParser {
public:
    RtfParser(std::string_view rtf, const RichCharFormat& base) : rtf_(rtf), base_(base) { groups_.push_back({base}); }

    // Moves the content out at the end, so a parser serves for one call. Raw line ends in the
    // source are only layout and add no text; breaks come from control words.
    RichContent Parse() {
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_++];
            switch (c) {
            case '{':
                // The copy takes the destination along too, so a group nested in a skipped one is
                // skipped as well. Only atStart begins afresh.
                groups_.push_back(groups_.back());
                groups_.back().atStart = true;
                break;
            case '}': CloseGroup(); break;
            case '\\': ControlWord(); break;
            case '\r':
            case '\n': break;
            default: Text(std::string_view(&c, 1)); break;
            }
        }
        return std::move(content_);
    }

private:
    enum class Destination { Text, FontTable, ColorTable, Skip };
    struct Group {
        RichCharFormat format;
        Destination destination = Destination::Text;
        // Characters to skip after \uN.
        int unicodeSkip = 1;
        // Nothing but control words read in the group yet.
        bool atStart = true;
    };
    struct Font {
        std::string face;
        BYTE charset = 0;
        BYTE pitchAndFamily = 0;
    };

    Group& Current() { return groups_.back(); }

    // A closing brace too many is ignored; popping the base group would leave Current without an
    // entry.
    void CloseGroup() {
        if (groups_.size() > 1) groups_.pop_back();
    }

    void ControlWord() {
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        // Reads letters, then an optional signed number, then one space. From "\fs24 Hi" come the
        // word "fs" and the parameter 24, and the text goes on at "H".
        const std::size_t start = pos_;
        while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
        const std::string_view word = rtf_.substr(start, pos_ - start);
        std::optional<long> parameter;
        const std::size_t number = pos_;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') ++pos_;
        while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
        long value = 0;
        // With no digits, or a number too large for long, the parameter stays empty and the word
        // acts as if written without one.
        if (std::from_chars(rtf_.data() + number, rtf_.data() + pos_, value).ec == std::errc()) parameter = value;
        // One space belongs to the control word as its end mark; a second one is text.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        Apply(word, parameter);
    }

    void ControlSymbol(char c) {
        switch (c) {
        case '\'': {
            unsigned value = 0;
            // Takes exactly two hex digits. If they are not there, pos_ stays after the quote and
            // what follows is read as ordinary input. A double-byte character comes as two of
            // these, each passed on as a single byte.
            if (pos_ + 2 <= rtf_.size() && std::from_chars(rtf_.data() + pos_, rtf_.data() + pos_ + 2, value, 16).ptr ==
                                               rtf_.data() + pos_ + 2) {
                pos_ += 2;
                const char byte = static_cast<char>(value);
                Text(std::string_view(&byte, 1));
            }
            break;
        }
        case '*': Current().destination = Destination::Skip; break;
        case '~': Text(" "); break;
        case '_': Text("-"); break;
        case '\r':
        // A backslash before a line end breaks the line as \par does. For CR LF the CR makes the
        // break and Parse drops the LF, so there is one break, not two.
        case '\n': Text("\r\n"); break;
        case '\\':
        case '{':
        case '}': Text(std::string_view(&c, 1)); break;
        default: break;
        }
    }

    void Apply(std::string_view word, std::optional<long> parameter) {
        Group& group = Current();
        // Reads the flag and clears it in one step, so the next word of the group no longer counts
        // as its first.
        const bool atStart = std::exchange(group.atStart, false);
        // A missing number counts as 1, which makes a bare \b switch bold on while \b0 switches it
        // off.
        const long value = parameter.value_or(1);
        if (atStart && IsSkipped(word)) {
            group.destination = Destination::Skip;
        } else if (word == "fonttbl") {
            group.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            group.destination = Destination::ColorTable;
        } else if (group.destination == Destination::FontTable) {
            FontTableWord(word, value);
        } else if (group.destination == Destination::ColorTable) {
            ColorTableWord(word, value);
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            Text("\r\n");
        } else if (word == "tab") {
            Text("\t");
        } else if (word == "u") {
            Unicode(value);
        } else if (word == "uc") {
            // Kept in the group, so the count returns to its former value when the group closes. A
            // negative count is taken as 0.
            group.unicodeSkip = static_cast<int>(std::max(0L, value));
        } else if (word == "deff") {
            defaultFont_ = value;
        } else {
            FormatWord(group.format, word, parameter);
        }
    }

    static bool IsSkipped(std::string_view word) {
        for (std::string_view skipped : kSkippedDestinations) {
            if (word == skipped) return true;
        }
        return false;
    }

    // Fills the pending entry: \f begins it with its number, the other words add to it, and the
    // face name comes later through Text, where ';' stores it.
    void FontTableWord(std::string_view word, long value) {
        if (word == "f") {
            fontNumber_ = value;
            pending_ = Font{};
        } else if (word == "fcharset") {
            pending_.charset = static_cast<BYTE>(value);
        } else if (word == "fprq") {
            // The pitch is in the two lowest bits and the family in the upper four; each word
            // replaces its own part, so they may come in either order.
            pending_.pitchAndFamily = static_cast<BYTE>((pending_.pitchAndFamily & 0xF0) | (value & 0x03));
        } else {
            for (std::size_t family = 0; family < kRtfFamilyWords.size(); ++family) {
                if (word == kRtfFamilyWords[family]) {
                    pending_.pitchAndFamily = static_cast<BYTE>((pending_.pitchAndFamily & 0x0F) | (family << 4));
                }
            }
        }
    }

    void ColorTableWord(std::string_view word, long value) {
        // COLORREF has red in the lowest byte, then green, then blue: \red255\green128\blue0 gives
        // 0x0080FF.
        const auto channel = static_cast<COLORREF>(value & 0xFF);
        if (word == "red") pendingColor_ = (pendingColor_ & 0xFFFF00) | channel;
        if (word == "green") pendingColor_ = (pendingColor_ & 0xFF00FF) | (channel << 8);
        if (word == "blue") pendingColor_ = (pendingColor_ & 0x00FFFF) | (channel << 16);
        // Tells a written black from an empty entry, as pendingColor_ is 0 for both.
        colorGiven_ = true;
    }

    void FormatWord(RichCharFormat& format, std::string_view word, std::optional<long> parameter) {
        const long value = parameter.value_or(1);
        const auto toggle = [&](DWORD effect) {
            format.effects = value ? format.effects | effect : format.effects & ~effect;
        };
        // Starts from base_ and not from the current format, then sets the RTF defaults. If the
        // table has no default font, the face of base_ stays.
        if (word == "plain") {
            format = base_;
            format.effects = CFE_AUTOCOLOR;
            format.height = kRtfDefaultHeight;
            format.offset = 0;
            SetFont(format, defaultFont_);
        } else if (word == "f") {
            SetFont(format, value);
        } else if (word == "fs" && value > 0) {
            // \fs counts half points and the height is in twips, hence the factor of ten: \fs24
            // gives 240.
            format.height = static_cast<LONG>(value * 10);
        } else if (word == "cf") {
            SetColor(format, value);
        } else if (word == "b") {
            toggle(CFE_BOLD);
        } else if (word == "i") {
            toggle(CFE_ITALIC);
        } else if (word == "ul") {
            toggle(CFE_UNDERLINE);
        } else if (word == "ulnone") {
            format.effects &= ~CFE_UNDERLINE;
        } else if (word == "strike") {
            toggle(CFE_STRIKEOUT);
        } else if (word == "up") {
            format.offset = static_cast<LONG>(parameter.value_or(6) * 10);
        } else if (word == "dn") {
            format.offset = -static_cast<LONG>(parameter.value_or(6) * 10);
        }
    }

    // Goes through the whole table, so the last entry with the number wins. An unknown number
    // leaves the font as it was.
    void SetFont(RichCharFormat& format, long number) {
        for (const auto& [fontNumber, font] : fonts_) {
            if (fontNumber != number) continue;
            format.face = font.face;
            format.charset = font.charset;
            format.pitchAndFamily = font.pitchAndFamily;
        }
    }

    void SetColor(RichCharFormat& format, long index) {
        // Index 0, an index past the table and an empty entry select the automatic colour. The
        // range tests come first, since they guard the access to colors_.
        if (index <= 0 || static_cast<std::size_t>(index) >= colors_.size() || !colors_[index]) {
            format.effects |= CFE_AUTOCOLOR;
            return;
        }
        format.effects &= ~CFE_AUTOCOLOR;
        format.color = *colors_[index];
    }

    void Unicode(long code) {
        Text(CodePointToGbk(code));
        toSkip_ = Current().unicodeSkip;
    }

    // Text in the group's destination; ';' ends a font or colour entry.
    void Text(std::string_view text) {
        Group& group = Current();
        group.atStart = false;
        switch (group.destination) {
        case Destination::Skip: return;
        case Destination::FontTable:
            // Parse hands over single bytes, so the end mark arrives on its own and a face name
            // grows byte by byte.
            if (text == ";") {
                fonts_.emplace_back(fontNumber_, pending_);
                pending_ = Font{};
            } else {
                pending_.face += text;
            }
            return;
        case Destination::ColorTable:
            if (text == ";") {
                // An entry without colour words is still stored, as an empty one, so that later
                // entries keep their index. In "\colortbl ;\red255;" red is number 1.
                colors_.push_back(colorGiven_ ? std::optional<COLORREF>(pendingColor_) : std::nullopt);
                pendingColor_ = 0;
                colorGiven_ = false;
            }
            return;
        case Destination::Text: break;
        }
        if (toSkip_ > 0 && text.size() == 1) {
            --toSkip_;
            return;
        }
        content_.Append(text, group.format);
    }

    std::string_view rtf_;
    std::size_t pos_ = 0;
    RichCharFormat base_;
    std::vector<Group> groups_;
    std::vector<std::pair<long, Font>> fonts_;
    long fontNumber_ = 0;
    long defaultFont_ = 0;
    Font pending_;
    std::vector<std::optional<COLORREF>> colors_;
    COLORREF pendingColor_ = 0;
    bool colorGiven_ = false;
    int toSkip_ = 0;
    RichContent content_;
};

}  // namespace

RichContent ReadRtf(std::string_view rtf, const RichCharFormat& base) {
    // Input shorter than five bytes also ends up here, since substr gives just what there is.
    if (rtf.substr(0, 5) != "{\\rtf") {
        RichContent content;
        content.Append(rtf, base);
        return content;
    }
    return RtfParser(rtf, base).Parse();
}

}  // namespace plat::detail
