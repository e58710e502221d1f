#pragma once
// The keywords that follow an output line to set its look, as in
// "A:MA(C,5),COLORRED,LINETHICK2;": each is a library function without
// arguments whose value says what it sets. Colours are RGB values
// (0x00BBGGRR), LINETHICKn is the width n, and the drawing styles are
// style-flag words of the line.

#include <cstdint>

class CExpression;
class CFormulaMap;

// Style flags: the line is drawn; NODRAW's bit removes it.
inline constexpr std::uint32_t kLineStyleDrawn = 0x200000;
inline constexpr std::uint32_t kLineStyleNoDraw = 0x100000;

// The drawing styles among a line's style flags; none is a plain curve.
// Sticks stand on the value 0: plain ones in the line's pen, colour sticks
// rising above 0 and falling below, volume sticks as boxes in the colours
// of their bars.
inline constexpr std::uint32_t kLineDrawStick = 0x1;
inline constexpr std::uint32_t kLineDrawColourStick = 0x2;
inline constexpr std::uint32_t kLineDrawVolumeStick = 0x4;
// The points, each joined to the one before by a dotted segment.
inline constexpr std::uint32_t kLineDrawDotted = 0x8;
// A mark at each point: a cross, a small circle, a dot.
inline constexpr std::uint32_t kLineDrawCrosses = 0x10;
inline constexpr std::uint32_t kLineDrawCircles = 0x20;
inline constexpr std::uint32_t kLineDrawDots = 0x40;
// The outline of a stick's box.
inline constexpr std::uint32_t kLineDrawBoxes = 0x200;
// A line across the chart at the value 0, besides the line's own drawing.
inline constexpr std::uint32_t kLineDrawZeroLine = 0x1000;
// Nothing is drawn.
inline constexpr std::uint32_t kLineDrawNothing = 0x10000;

inline constexpr std::uint32_t kLineStyleStick = kLineStyleDrawn | kLineDrawStick;
inline constexpr std::uint32_t kLineStyleColorStick = kLineStyleDrawn | kLineDrawColourStick;
inline constexpr std::uint32_t kLineStyleVolumeStick = kLineStyleDrawn | kLineDrawVolumeStick;
inline constexpr std::uint32_t kLineStyleDotLine = kLineStyleDrawn | kLineDrawDotted;
inline constexpr std::uint32_t kLineStyleCircleDot = kLineStyleDrawn | kLineDrawCircles;

void AddLineStyleKeywords(CFormulaMap& functions);

// What a keyword after an output line sets, whatever its place among the
// line's attributes: the style flags, the colour or the width.
enum class LineKeyword { kNone, kStyle, kColour, kWidth };
// The keyword an attribute of an output line names when it is a bare
// keyword; kNone for any other attribute (a number, an expression).
LineKeyword FindLineKeyword(const CExpression& attribute);
