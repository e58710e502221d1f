#pragma once
// Where the lines of an edit control's text begin and end. A line ends at
// "\r\n" (or a bare "\n"); a multi-line edit that wraps also ends a line
// that would be wider than the wrap width, after its last blank or at a
// double-byte character (with whole words; else anywhere), else before the
// character that does not fit (a line keeps at least one character). With
// the closing-punctuation rule a full-width closing mark never starts a
// line: the character before it goes down with it. A single-line edit is
// one line.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace plat::detail {

class EditLines {
public:
    struct Line {
        std::size_t start = 0;
        // Without the line break.
        std::size_t length = 0;
        // Where the next line starts (past a break or at a wrap).
        std::size_t next = 0;
    };
    // The extent of the first 1, 2 ... bytes of the text's bytes [start,
    // start + length), as GetTextExtentExPoint gives them.
    using Extents = std::function<std::vector<int>(std::size_t start, std::size_t length)>;
    struct Breaking {
        bool wholeWords = true;
        bool closingMarks = false;
    };

    // wrapWidth 0: no wrapping.
    void Layout(std::string_view text, bool multiLine, int wrapWidth, const Extents& extents,
                Breaking breaking);

    std::size_t Count() const { return lines_.size(); }
    const Line& operator[](std::size_t index) const { return lines_[index]; }
    // The line a position belongs to; a position where a line wraps
    // starts the next line.
    std::size_t LineOf(std::size_t pos) const;

private:
    // Splits one hard line [start, end) where it is wider than width.
    void Wrap(std::string_view text, std::size_t start, std::size_t end, int width, const Extents& extents,
              Breaking breaking);

    std::vector<Line> lines_{Line{}};
};

}  // namespace plat::detail
