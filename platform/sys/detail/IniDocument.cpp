/*
 * Keeps an INI file as one string, with line and section tables beside it that hold byte offsets
 * into that string instead of copies. Parse fills the tables, passing each line through ParseLine,
 * which classifies it, and IndexLine, which files it under the current section. Reads such as
 * Value fold the name, look it up in the maps and return views into the text. Edits change the
 * text and parse it all again, so views, line indexes and section pointers taken before an edit
 * must not be used after it.
 */
#include "platform/sys/detail/IniDocument.h"

#include <algorithm>

#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

// Takes hexadecimal digits whatever the base; ParseIniInt checks the result against its base, so
// 'a' gives 10 and ends a decimal number.
int ProfileDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool IsIniBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

// The result is a view into the same buffer, which ParseLine relies on to turn pointers back into
// offsets.
std::string_view IniTrim(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

// ASCII letters folded; the bytes of double-byte characters left alone,
// as their trail bytes may look like letters.
std::string IniFoldName(std::string_view name) {
    std::string folded(IniTrim(name));
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t length = GbkCharLength(folded, i);
        if (length == 1 && folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] + 32);
        i += length;
    }
    return folded;
}

// The position of an ASCII character that is not part of a double-byte
// character, or npos.
std::size_t IniFindChar(std::string_view text, char ch, std::size_t from = 0) {
    // Steps by whole characters, so from must be the start of one. A GBK trail byte can equal ']'
    // (0x5D) but not '=' (0x3D), which is why a plain find is enough for '='.
    for (std::size_t i = from; i < text.size(); i += GbkCharLength(text, i)) {
        if (text[i] == ch) return i;
    }
    return std::string_view::npos;
}

bool IniHasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view IniUnquote(std::string_view value) {
    // The size test keeps a lone quote from matching itself. At most one pair goes: ""a"" becomes
    // "a".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniDocument::IniDocument(std::string text) : text_(std::move(text)) { Parse(); }

void IniDocument::Parse() {
    lines_.clear();
    sections_.clear();
    sectionIndex_.clear();
    // The first line break decides how added lines end. Text without a break keeps the ending set
    // before, so a document emptied by an edit still remembers it.
    const std::size_t firstBreak = text_.find('\n');
    if (firstBreak != std::string::npos) {
        lineEnd_ = firstBreak > 0 && text_[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    }
    lines_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
    // "a\r\n" gives one line with begin 0, end 1 and next 3; a final break starts no further line.
    for (std::size_t pos = 0; pos < text_.size();) {
        const std::size_t lineBreak = text_.find('\n', pos);
        const std::size_t next = lineBreak == std::string::npos ? text_.size() : lineBreak + 1;
        std::size_t end = lineBreak == std::string::npos ? text_.size() : lineBreak;
        if (end > pos && text_[end - 1] == '\r') --end;
        lines_.push_back(ParseLine(pos, end, next));
        IndexLine(lines_.size() - 1);
        pos = next;
    }
}

IniDocument::Line IniDocument::ParseLine(std::size_t begin, std::size_t end, std::size_t next) const {
    Line line{begin, end, next, LineKind::Blank, {}, {}};
    const std::string_view content = IniTrim(std::string_view(text_).substr(begin, end - begin));
    const std::size_t contentPos = content.empty() ? begin : static_cast<std::size_t>(content.data() - text_.data());
    auto spanOf = [&](std::string_view part) {
        part = IniTrim(part);
        return Span{part.empty() ? contentPos : static_cast<std::size_t>(part.data() - text_.data()), part.size()};
    };
    if (content.empty()) return line;
    if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        line.kind = LineKind::Section;
        // For "[abc]" the bracket is at 4, so 3 characters are taken. Without a bracket, substr
        // cuts the huge count down to the rest of the line.
        line.name = spanOf(content.substr(1, IniFindChar(content, ']', 1) - 1));
    } else {
        const std::size_t equals = content.find('=');
        line.kind = LineKind::Other;
        line.name = spanOf(content);
        // Only the first '=' splits: "a=b=c" is key a with value b=c. "=x" has no key and stays
        // Other, with the whole trimmed line in name.
        if (equals != std::string_view::npos && !IniTrim(content.substr(0, equals)).empty()) {
            line.kind = LineKind::Key;
            line.name = spanOf(content.substr(0, equals));
            line.value = spanOf(content.substr(equals + 1));
        }
    }
    return line;
}

void IniDocument::IndexLine(std::size_t index) {
    const Line& line = lines_[index];
    if (line.kind == LineKind::Section) {
        sections_.push_back(Section{line.name, index, index + 1, {}, {}});
        // An unnamed section stays out of the index but is still in sections_, so the lines below
        // it are not credited to the section before. try_emplace leaves a repeated name pointing
        // at its first section.
        if (line.name.length > 0) sectionIndex_.try_emplace(IniFoldName(View(line.name)), sections_.size() - 1);
        return;
    }
    if (sections_.empty()) return;
    Section& section = sections_.back();
    // The end moves past blank and comment lines too, so deleting a section takes them along.
    section.end = index + 1;
    if (line.kind == LineKind::Key && section.keys.try_emplace(IniFoldName(View(line.name)), index).second) {
        section.keyLines.push_back(index);
    }
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    auto it = sectionIndex_.find(IniFoldName(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// Positions come in file order, which lets the edits work from the last copy back to the first. A
// name that is empty once trimmed matches nothing, not even unnamed sections.
std::vector<std::size_t> IniDocument::SectionsNamed(std::string_view name) const {
    const std::string folded = IniFoldName(name);
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (!folded.empty() && IniFoldName(View(sections_[i].name)) == folded) named.push_back(i);
    }
    return named;
}

std::optional<std::string_view> IniDocument::Value(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) return std::nullopt;
    auto it = found->keys.find(IniFoldName(key));
    if (it == found->keys.end()) return std::nullopt;
    return IniUnquote(View(lines_[it->second].value));
}

std::vector<std::string_view> IniDocument::SectionNames() const {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // Only the section that its own name maps to is listed, which drops repeats; an unnamed
        // one has no map entry.
        auto it = sectionIndex_.find(IniFoldName(View(sections_[i].name)));
        if (it != sectionIndex_.end() && it->second == i) names.push_back(View(sections_[i].name));
    }
    return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string_view> names;
    if (const Section* found = FindSection(section)) {
        for (std::size_t index : found->keyLines) names.push_back(View(lines_[index].name));
    }
    return names;
}

std::vector<std::string_view> IniDocument::KeyValues(std::string_view section) const {
    std::vector<std::string_view> values;
    if (const Section* found = FindSection(section)) {
        for (std::size_t index : found->keyLines) values.push_back(IniUnquote(View(lines_[index].value)));
    }
    return values;
}

std::vector<std::string> IniDocument::SectionLines(std::string_view section) const {
    std::vector<std::string> result;
    const Section* found = FindSection(section);
    if (found == nullptr) return result;
    // Walks the lines rather than keyLines, so repeated keys are listed as well, and values keep
    // their quotes.
    for (std::size_t i = found->header + 1; i < found->end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Key) {
            result.push_back(std::string(View(line.name)) + "=" + std::string(View(line.value)));
        } else if (line.kind == LineKind::Other) {
            result.emplace_back(View(line.name));
        }
    }
    return result;
}

bool IniDocument::IsStorableSection(std::string_view name) {
    name = IniTrim(name);
    return !name.empty() && !IniHasLineBreak(name) && IniFindChar(name, ']') == std::string_view::npos;
}

bool IniDocument::IsStorableKey(std::string_view name) {
    name = IniTrim(name);
    return !name.empty() && !IniHasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name.front() != ';' && name.front() != '[';
}

bool IniDocument::IsStorableValue(std::string_view value) { return !IniHasLineBreak(value); }

bool IniDocument::IsStorableLine(std::string_view line) {
    return IsStorableValue(line) && IniTrim(line).substr(0, 1) != "[";
}

// Expects names and a value that pass the IsStorable checks, as they go into the text unchecked.
// The key lands in a new section at the end, on a new line of the section found, or over its first
// existing line.
bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    key = IniTrim(key);
    const Section* found = FindSection(section);
    if (found == nullptr) {
        ReplaceLines(lines_.size(), lines_.size(),
                     {"[" + std::string(IniTrim(section)) + "]", std::string(key) + "=" + std::string(value)});
        return true;
    }
    auto it = found->keys.find(IniFoldName(key));
    if (it == found->keys.end()) {
        const std::size_t at = InsertionLine(*found);
        ReplaceLines(at, at, {std::string(key) + "=" + std::string(value)});
        return true;
    }
    const Line& line = lines_[it->second];
    if (View(line.value) == value) return false;
    // Stops at line.end to leave the line break alone, and keeps the file's spelling of the key.
    // Blanks around '=' go: "Key = 1" set to 2 becomes "Key=2".
    text_.replace(line.begin, line.end - line.begin, std::string(View(line.name)) + "=" + std::string(value));
    Parse();
    return true;
}

std::size_t IniDocument::InsertionLine(const Section& section) const {
    std::size_t at = section.header + 1;
    for (std::size_t i = at; i < section.end; ++i) {
        if (lines_[i].kind == LineKind::Key || lines_[i].kind == LineKind::Other) at = i + 1;
    }
    return at;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const std::string folded = IniFoldName(key);
    std::vector<std::size_t> doomed;
    for (std::size_t s : SectionsNamed(section)) {
        for (std::size_t i = sections_[s].header + 1; i < sections_[s].end; ++i) {
            if (lines_[i].kind == LineKind::Key && IniFoldName(View(lines_[i].name)) == folded) doomed.push_back(i);
        }
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) ReplaceLines(*it, *it + 1, {});
    return !doomed.empty();
}

bool IniDocument::DeleteSection(std::string_view section) {
    const std::vector<std::size_t> named = SectionsNamed(section);
    for (auto it = named.rbegin(); it != named.rend(); ++it) {
        ReplaceLines(sections_[*it].header, sections_[*it].end, {});
    }
    return !named.empty();
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines) {
    const std::string before = text_;
    const std::vector<std::size_t> named = SectionsNamed(section);
    std::vector<std::string> body;
    if (named.empty()) body.push_back("[" + std::string(IniTrim(section)) + "]");
    for (std::string_view line : lines) body.emplace_back(line);
    if (named.empty()) {
        ReplaceLines(lines_.size(), lines_.size(), body);
        return true;
    }
    for (std::size_t i = named.size() - 1; i > 0; --i) {
        ReplaceLines(sections_[named[i]].header, sections_[named[i]].end, {});
    }
    // The header line stays as spelled; everything under it, comments included, gives way to body.
    ReplaceLines(sections_[named[0]].header + 1, sections_[named[0]].end, body);
    return text_ != before;
}

// Equal first and last insert, an empty list only removes, and an index of lines_.size() means the
// end of the text.
void IniDocument::ReplaceLines(std::size_t first, std::size_t last, const std::vector<std::string>& lines) {
    const std::size_t from = first < lines_.size() ? lines_[first].begin : text_.size();
    const std::size_t to = last < lines_.size() ? lines_[last].begin : text_.size();
    std::string block;
    // A last line without a line break gets one before lines are added after it.
    if (from == text_.size() && !text_.empty() && text_.back() != '\n' && !lines.empty()) block += lineEnd_;
    for (const std::string& line : lines) block += line + lineEnd_;
    text_.replace(from, to - from, block);
    Parse();
}

// "0x1F" goes 1, then 1 * 16 + 15 = 31; "12ab" gives 12, and text without digits 0.
std::uint32_t ParseIniInt(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    std::uint32_t base = 10;
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = ProfileDigit(text[i]);
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) break;
        // Unsigned arithmetic wraps at 2^32, so "4294967297" gives 1.
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    // "-5" comes back as 4294967291, the same bits as a signed -5.
    return negative ? 0u - value : value;
}

}  // namespace plat::detail
