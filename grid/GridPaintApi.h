#pragma once
// Small helpers the grid's drawing and measuring share.

#include <string_view>

#include "grid/GridItem.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

namespace gridpaint {

// Colour items of the settings that the grid draws with.
inline constexpr int kBackground = 4;
inline constexpr int kRise = 9;
inline constexpr int kFall = 10;
inline constexpr int kFlat = 11;
inline constexpr int kTotalVolume = 12;
inline constexpr int kCurrentVolume = 13;
inline constexpr int kHorzLine = 78;
inline constexpr int kVertLine = 79;
inline constexpr int kHighlightBack = 89;
inline constexpr int kHighlightText = 90;
inline constexpr int kSortDescending = 95;
inline constexpr int kSortAscending = 96;
inline constexpr int kHeaderText = 125;
inline constexpr int kFixedText = 126;
inline constexpr int kDynamicText = 127;

// Lines below the last row run dotted when the band there is this high.
inline constexpr int kDottedBand = 20;

// The colour of a settings item; white without one.
COLORREF ItemColor(int id);
// The text without its "<sub>" and "</sub>" marks.
CString StripSubMarks(const CString& text);
bool HasSubMark(const CString& text);
// The style word of the column's definition; 0 when none is set.
int ColumnStyleOf(GridItem* columnItem);
// The colour a value's first character picks: rise for "+", fall for
// "-", flat for anything else ("?" included).
COLORREF SignColor(const CString& text);
// The column's own text colour, when its definition names one.
bool ColumnTextColor(GridItem* columnItem, COLORREF& colour);
// Drops a leading "-", "+" or " ".
CString StripSign(const CString& text);
// Draws the CR LF separated lines of text one below the other from
// box.top, one height of "A" apart, each in the colour its first
// character marks: "+" rise, "-" fall, "?" the current volume's, " " and
// any other flat (the four marks are not drawn). A line that would end
// below box.bottom is left out. Answers where a next line would start.
int DrawMarkedLines(CDC* dc, std::string_view text, const CRect& box, UINT format);

// The grid-line pens: the line items' colour, style and width, and
// dotted copies.
struct LinePens {
    LinePens();
    CPen horz;
    CPen horzDotted;
    CPen vert;
    CPen vertDotted;
};

// Lines from the first coordinate to the last, both included.
void DrawHorzLine(CDC* dc, CPen& pen, int left, int right, int y);
void DrawVertLine(CDC* dc, CPen& pen, int x, int top, int bottom);

// Selects the font for as long as it lives.
class FontScope {
public:
    FontScope(CDC& dc, CFont* font) : dc_(dc), old_(font ? dc.SelectObject(font) : nullptr) {}
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
    ~FontScope() {
        if (old_) dc_.SelectObject(old_);
    }

private:
    CDC& dc_;
    CFont* old_;
};

}  // namespace gridpaint
