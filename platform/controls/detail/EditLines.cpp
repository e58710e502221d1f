/*
 * Cuts a text into lines stored as byte offsets, so the text itself is never copied. Layout finds
 * the hard breaks and hands each stretch between them to Wrap when there is a wrap width; Wrap
 * appends one or more lines, and Layout then corrects the last one to step over the break. LineOf
 * searches the result by line start, which works because lines are appended in text order. A
 * changed text needs a new Layout before the offsets are used again.
 */
#include "platform/controls/detail/EditLines.h"

#include <algorithm>

#include "platform/base/GbkText.h"

namespace plat::detail {

void EditLines::Layout(std::string_view text, bool multiLine, int wrapWidth, const Extents& extents,
                       Breaking breaking) {
    lines_.clear();
    if (!multiLine) {
        lines_.push_back({0, text.size(), text.size()});
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        // A '\r' is dropped only when a '\n' follows it, and end > start keeps the test inside
        // this line. For "ab\r\ncd" the first line has content end 2 and next 4. A text ending in
        // '\n' gets an empty last line.
        const std::size_t content = (end > start && text[end - 1] == '\r' && feed != std::string_view::npos) ? end - 1 : end;
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        if (wrapWidth > 0) {
            Wrap(text, start, content, wrapWidth, extents, breaking);
        } else {
            lines_.push_back({start, content - start, content});
        }
        // Wrap leaves next at the end of the content, so it is moved past the line break here.
        lines_.back().next = next;
        if (feed == std::string_view::npos) break;
        start = next;
    }
}

namespace {

// The full-width marks that close a phrase, which a line may not start
// with.
bool IsClosingMark(std::string_view text, std::size_t pos) {
    static constexpr std::string_view kMarks[] = {"，", "。", "、", "；", "：", "？", "！", "）",
                                                  "」", "』", "】", "》", "〉", "”", "’", "…"};
    if (GbkCharLength(text, pos) != 2) return false;
    for (std::string_view mark : kMarks) {
        if (text.substr(pos, 2) == mark) return true;
    }
    return false;
}

}  // namespace

// Measures the stretch once and gets the width of a part by subtracting the reach before the
// line's start. An empty stretch still gives one empty line, which Layout relies on when it uses
// back().
void EditLines::Wrap(std::string_view text, std::size_t start, std::size_t end, int width, const Extents& extents,
                     Breaking breaking) {
    const std::string_view whole = text.substr(start, end - start);
    const std::vector<int> reach = extents(start, whole.size());
    std::size_t lineStart = 0;
    while (true) {
        const int base = lineStart == 0 ? 0 : reach[lineStart - 1];
        std::size_t pos = lineStart, lastBreak = 0, previous = lineStart;
        while (pos < whole.size()) {
            const std::size_t length = GbkCharLength(whole, pos);
            // The first character is taken even when it is too wide; otherwise the line would be
            // empty and the loop would not advance.
            if (reach[pos + length - 1] - base > width && pos > lineStart) break;
            if (length == 2 && pos > lineStart) lastBreak = pos;
            previous = pos;
            pos += length;
            if (length == 2 || whole[pos - 1] == ' ' || whole[pos - 1] == '\t') lastBreak = pos;
        }
        if (pos >= whole.size()) {
            lines_.push_back({start + lineStart, whole.size() - lineStart, start + whole.size()});
            return;
        }
        // With 10 units a byte and width 50, "ab cdef" stops at pos 5 with lastBreak 3: whole
        // words give "ab " and "cdef", otherwise "ab cd" and "ef".
        std::size_t cut = breaking.wholeWords && lastBreak > lineStart ? lastBreak : pos;
        if (breaking.closingMarks && cut == pos && IsClosingMark(whole, cut) && previous > lineStart) cut = previous;
        lines_.push_back({start + lineStart, cut - lineStart, start + cut});
        lineStart = cut;
    }
}

std::size_t EditLines::LineOf(std::size_t pos) const {
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), pos,
                                        [](std::size_t p, const Line& line) { return p < line.start; });
    std::size_t index = static_cast<std::size_t>(after - lines_.begin());
    return index == 0 ? 0 : index - 1;
}

}  // namespace plat::detail
