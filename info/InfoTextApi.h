#pragma once
// Texts in the fixed-width GBK fields of information records and requests,
// cut to whole characters so that no field ends in half a character.

#include <cstddef>
#include <string_view>

// The longest start of the text that is whole characters and fits width
// bytes.
std::string_view CutInfoText(std::string_view text, std::size_t width);
// The text so cut into the field of width bytes, the rest zero-filled.
void CopyInfoText(char* field, std::size_t width, std::string_view text);
