#pragma once
// Writes a formatted text as RTF for the rich edit's EM_STREAMOUT: the
// code page 936 header, a font table (face, character set, family and
// pitch), a colour table, then each run after "\plain" with its font,
// size, colour, bold, italic, underline, strike-out and raise or lower.
// Bytes above 0x7F are written as \'hh, line breaks as \par, tabs as
// \tab. Links are not written (they are found again when read).

#include <string>

#include "platform/controls/detail/RichCharFormat.h"

namespace plat::detail {

std::string WriteRtf(const RichContent& content);

}  // namespace plat::detail
