#pragma once
// Reads RTF for the rich edit's EM_STREAMIN: the text with its runs'
// fonts (face, character set, family, pitch from the font table), sizes,
// colours (colour table), bold, italic, underline, strike-out, raise and
// lower, and \plain. \par, \line, \sect and \page break the line, \tab is
// a tab, \'hh a byte of code page 936 text, \uN a character (turned into
// GBK; the \ucN characters after it are skipped). Groups marked \* and
// the destinations without text (information, style sheet, pictures,
// objects, headers and footers...) are skipped; other control words are
// ignored. Input that does not start "{\rtf" is plain text.

#include <string_view>

#include "platform/controls/detail/RichCharFormat.h"

namespace plat::detail {

// `base`: the format of text before any control word says otherwise.
RichContent ReadRtf(std::string_view rtf, const RichCharFormat& base);

}  // namespace plat::detail
