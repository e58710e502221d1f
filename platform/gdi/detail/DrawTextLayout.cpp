/*
 * Lays a text out as lines, all within the constructor. The source loses its prefixes, the result
 * is shaped into characters, and these are split into paragraphs, then into lines that fit the
 * width, each with its character positions. Line bounds and mnemonics are indexes into the shaped
 * characters, and Shown turns them back into byte offsets.
 */
#include "platform/gdi/detail/DrawTextLayout.h"

#include <algorithm>

#include "platform/base/GbkText.h"
#include "platform/gdi/TextConstants.h"

namespace plat::detail {

DrawTextLayout::DrawTextLayout(const DcText& text, std::string_view source, UINT format, int width)
    : format_(format), width_(width), tabWidth_(8 * text.Font().metrics.tmAveCharWidth) {
    StripPrefixes(source);
    shaped_ = text.Shape(display_);
    // The dots have to be shaped before the split, because AddEllipsis needs their width while
    // lines are made.
    if (format & DT_END_ELLIPSIS) ellipsis_ = text.Shape("...");
    SplitParagraphs();
}

int DrawTextLayout::Width() const {
    int widest = 0;
    for (const auto& line : lines_) widest = std::max(widest, line.width);
    return widest;
}

std::string DrawTextLayout::Shown(const Line& line) const {
    const auto& chars = shaped_->chars;
    // An index equal to the character count has no offset of its own and stands for the end of the
    // text.
    std::size_t from = line.first < chars.size() ? chars[line.first].offset : display_.size();
    std::size_t to = line.last < chars.size() ? chars[line.last].offset : display_.size();
    return display_.substr(from, to - from) + (line.ellipsis ? "..." : "");
}

void DrawTextLayout::StripPrefixes(std::string_view source) {
    bool prefixes = (format_ & DT_NOPREFIX) == 0, underline = (format_ & DT_HIDEPREFIX) == 0;
    // Without prefixes the text shows as it is (most table cells).
    if (!prefixes) {
        display_.assign(source);
        return;
    }
    // Counts characters, not bytes, to match the shaped ones: "A&&B&C" shows "A&BC" and marks
    // character 3.
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < source.size();) {
        if (source[pos] == '&') {
            if (pos + 1 >= source.size()) break;
            if (source[pos + 1] != '&') {
                if (underline) mnemonics_.push_back(count);
                ++pos;
                continue;
            }
            ++pos;
        }
        std::size_t bytes = GbkCharLength(source, pos);
        display_.append(source.substr(pos, bytes));
        pos += bytes;
        ++count;
    }
}

void DrawTextLayout::SplitParagraphs() {
    std::size_t count = shaped_->chars.size(), start = 0;
    if ((format_ & DT_SINGLELINE) == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (Byte(i) != '\r' && Byte(i) != '\n') continue;
            BreakParagraph(start, i);
            // CR LF is one break, so its LF is skipped and does not add an empty line.
            if (Byte(i) == '\r' && i + 1 < count && Byte(i + 1) == '\n') ++i;
            start = i + 1;
        }
    }
    // A break at the very end adds no line, so "a\n" has one, but an empty text still gets an
    // empty line.
    if (start < count || lines_.empty()) BreakParagraph(start, count);
}

void DrawTextLayout::BreakParagraph(std::size_t first, std::size_t last) {
    if ((format_ & DT_WORDBREAK) == 0) {
        lines_.push_back(MakeLine(first, last));
        return;
    }
    std::size_t i = first;
    // Runs at least once, so an empty paragraph keeps its line. LineEnd returns a place past i
    // while characters remain, which ends the loop.
    do {
        std::size_t end = LineEnd(i, last), trimmed = end;
        while (trimmed > i && IsSpace(trimmed - 1)) --trimmed;
        lines_.push_back(MakeLine(i, trimmed));
        i = end;
        while (i < last && IsSpace(i)) ++i;
    } while (i < last);
}

// The end of the line that starts at `first`: the last break that keeps
// the inked part inside the width, or the first break when none does.
std::size_t DrawTextLayout::LineEnd(std::size_t first, std::size_t last) const {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t fitting = kNone;
    int x = 0, inked = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first && IsBreakBefore(i)) {
            // Spaces do not count until ink follows them. With 10-pixel characters and width 25,
            // "ab cd" has 20 inked pixels at the break before "c", then 50 at the end, so the line
            // ends before "c".
            if (inked > width_) return fitting != kNone ? fitting : i;
            fitting = i;
        }
        x += Advance(i, x);
        if (!IsSpace(i)) inked = x;
    }
    return inked > width_ && fitting != kNone ? fitting : last;
}

bool DrawTextLayout::IsBreakBefore(std::size_t i) const {
    // Reads character i - 1, so i must be at least 1.
    return (IsSpace(i - 1) && !IsSpace(i)) || IsWide(i - 1) || IsWide(i);
}

DrawTextLayout::Line DrawTextLayout::MakeLine(std::size_t first, std::size_t last) const {
    Line line{first, last, {}, 0, false};
    line.starts.reserve(last - first + 1);
    // Positions count from the line's own start, and so do tab stops.
    line.starts.push_back(0);
    for (std::size_t i = first; i < last; ++i)
        line.starts.push_back(line.starts.back() + Advance(i, line.starts.back()));
    line.width = line.starts.back();
    if ((format_ & DT_END_ELLIPSIS) && line.width > width_) AddEllipsis(line);
    return line;
}

void DrawTextLayout::AddEllipsis(Line& line) const {
    int dots = ellipsis_->Width();
    // Six 10-pixel characters in width 50 with 15-pixel dots keep three: 30 + 15 = 45. When
    // nothing fits, the dots stand alone, even if wider than the rectangle.
    std::size_t keep = line.last - line.first;
    while (keep > 0 && line.starts[keep] + dots > width_) --keep;
    line.last = line.first + keep;
    line.starts.resize(keep + 1);
    line.width = line.starts.back() + dots;
    line.ellipsis = true;
}

int DrawTextLayout::Advance(std::size_t i, int x) const {
    // With stops every 40 pixels, a tab at 50 advances 30, and one at 40 a full 40.
    if ((format_ & DT_EXPANDTABS) && Byte(i) == '\t' && tabWidth_ > 0) return tabWidth_ - x % tabWidth_;
    return shaped_->chars[i].advance;
}

}  // namespace plat::detail
