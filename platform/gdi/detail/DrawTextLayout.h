#pragma once
// How DrawText lays a text out in a rectangle, in device pixels:
//
// - "&x" marks x as the mnemonic (underlined unless DT_HIDEPREFIX), "&&"
//   is one "&" and a final "&" shows nothing; DT_NOPREFIX keeps them all.
// - Without DT_SINGLELINE, CR, LF and CR LF break lines.
// - DT_WORDBREAK breaks a line that is wider than the rectangle at the
//   last place that fits: after spaces (which the line drops) or beside a
//   double-byte character. A word wider than the rectangle stays whole.
// - DT_EXPANDTABS sets tab stops every eight average character widths.
// - DT_END_ELLIPSIS ends a line that is still too wide with "...", after
//   as many characters as fit with it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/detail/DcText.h"

namespace plat::detail {

class DrawTextLayout {
public:
    struct Line {
        std::size_t first = 0;
        std::size_t last = 0;     // characters [first, last) of the display text
        std::vector<int> starts;  // of each character, then the end
        int width = 0;            // with the ellipsis
        bool ellipsis = false;
    };

    // `width` is the rectangle's width in device pixels.
    DrawTextLayout(const DcText& text, std::string_view source, UINT format, int width);

    const ShapedText& Shaped() const { return *shaped_; }
    // Only with DT_END_ELLIPSIS.
    const ShapedText& Ellipsis() const { return *ellipsis_; }
    const std::vector<Line>& Lines() const { return lines_; }
    // Characters of the display text that a prefix marks.
    const std::vector<std::size_t>& Mnemonics() const { return mnemonics_; }
    // The widest line.
    int Width() const;
    // The GBK text a line shows.
    std::string Shown(const Line& line) const;

private:
    void StripPrefixes(std::string_view source);
    void SplitParagraphs();
    void BreakParagraph(std::size_t first, std::size_t last);
    std::size_t LineEnd(std::size_t first, std::size_t last) const;
    Line MakeLine(std::size_t first, std::size_t last) const;
    void AddEllipsis(Line& line) const;
    int Advance(std::size_t i, int x) const;
    char Byte(std::size_t i) const { return display_[shaped_->chars[i].offset]; }
    bool IsSpace(std::size_t i) const { return Byte(i) == ' ' || Byte(i) == '\t'; }
    bool IsWide(std::size_t i) const { return shaped_->chars[i].bytes == 2; }
    bool IsBreakBefore(std::size_t i) const;

    UINT format_;
    int width_;
    int tabWidth_;
    std::string display_;
    std::vector<std::size_t> mnemonics_;
    std::shared_ptr<const ShapedText> shaped_;
    std::shared_ptr<const ShapedText> ellipsis_;
    std::vector<Line> lines_;
};

}  // namespace plat::detail
