#pragma once
// The keywords that follow an output line to set its look, as in
// "A:MA(C,5),COLORRED,LINETHICK2;": each is a library function without
// arguments whose value says what it sets. Colours are RGB values
// (0x00BBGGRR), LINETHICKn is the width n, and the drawing styles are
// style-flag words of the line.

#include <cstdint>

class CFormulaMap;

// Style flags: the line is drawn; NODRAW's bit removes it.
inline constexpr std::uint32_t kLineStyleDrawn = 0x200000;
inline constexpr std::uint32_t kLineStyleNoDraw = 0x100000;
inline constexpr std::uint32_t kLineStyleStick = kLineStyleDrawn | 0x1;
inline constexpr std::uint32_t kLineStyleColorStick = kLineStyleDrawn | 0x2;
inline constexpr std::uint32_t kLineStyleVolumeStick = kLineStyleDrawn | 0x4;
inline constexpr std::uint32_t kLineStyleDotLine = kLineStyleDrawn | 0x8;
inline constexpr std::uint32_t kLineStyleCircleDot = kLineStyleDrawn | 0x10;

void AddLineStyleKeywords(CFormulaMap& functions);
