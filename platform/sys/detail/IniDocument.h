#pragma once
// The text of one INI file, parsed, with the reads and edits of the
// profile functions. Edits change only the lines they concern: every
// other byte, comment and order stays as it was.
//
// Grammar (each line trimmed of blanks first):
//   - an empty line or one that starts with ";" is kept and ignored;
//   - "[name" up to the first "]" (or the line's end) starts a section;
//   - "key=value" is a key line: key and value trimmed, the key not empty;
//   - any other line is kept; it is no key, but a section lists it.
// Section and key names compare with ASCII letters folded, other bytes
// (GBK characters included) exactly. Where a section name repeats, the
// first section is the one read and written, and where a key repeats in
// it, the first line; deleting removes every copy, so nothing stale shows
// up afterwards.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::detail {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string text);

    const std::string& Text() const { return text_; }

    // The value, trimmed, without one pair of matching surrounding quotes.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    // Section names in file order, each once; unnamed sections left out.
    std::vector<std::string_view> SectionNames() const;
    // The section's key names in file order, each once.
    std::vector<std::string_view> KeyNames(std::string_view section) const;
    // The values of the section's keys in the same order, each as Value
    // reads it.
    std::vector<std::string_view> KeyValues(std::string_view section) const;
    // The section's lines other than empty and comment lines: "key=value"
    // for a key line, any other line trimmed.
    std::vector<std::string> SectionLines(std::string_view section) const;

    // What a file can hold so that it reads back the same: nothing with a
    // line break; names not empty once trimmed; a section name without
    // "]"; a key without "=" that starts with neither ";" nor "["; a line
    // of a section that does not start a section.
    static bool IsStorableSection(std::string_view name);
    static bool IsStorableKey(std::string_view name);
    static bool IsStorableValue(std::string_view value);
    static bool IsStorableLine(std::string_view line);

    // The edits return whether the text changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);
    // The first section of the name gets exactly these lines; the others
    // of the name go. A missing section is added at the end.
    bool ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines);

private:
    enum class LineKind { Blank, Comment, Section, Key, Other };
    struct Span {
        std::size_t pos = 0;
        std::size_t length = 0;
    };
    struct Line {
        std::size_t begin = 0;  // first byte
        std::size_t end = 0;    // end of the content, before "\r\n" or "\n"
        std::size_t next = 0;   // first byte of the next line
        LineKind kind = LineKind::Blank;
        Span name;   // section or key name, trimmed
        Span value;  // key value, trimmed
    };
    struct Section {
        Span name;
        std::size_t header = 0;  // line index of "[name]"
        std::size_t end = 0;     // line index after the last line
        std::unordered_map<std::string, std::size_t> keys;  // folded name -> first line
        std::vector<std::size_t> keyLines;                  // first lines, in order
    };

    void Parse();
    Line ParseLine(std::size_t begin, std::size_t end, std::size_t next) const;
    void IndexLine(std::size_t index);
    std::string_view View(Span span) const { return std::string_view(text_).substr(span.pos, span.length); }
    const Section* FindSection(std::string_view name) const;
    std::vector<std::size_t> SectionsNamed(std::string_view name) const;
    // Replaces lines [first, last) by the given lines, each ended the way
    // the file ends its lines, then parses again.
    void ReplaceLines(std::size_t first, std::size_t last, const std::vector<std::string>& lines);
    std::size_t InsertionLine(const Section& section) const;

    std::string text_;
    std::string lineEnd_ = "\r\n";
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> first section
};

// A value as GetPrivateProfileInt reads it: blanks, a sign, "0x" for
// hexadecimal, digits up to the first other character.
std::uint32_t ParseIniInt(std::string_view text);

}  // namespace plat::detail
