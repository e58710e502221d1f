#pragma once
// Texts carried as hexadecimal digits.

#include <string>
#include <string_view>

// Two digits a byte, high first; a character that is no hexadecimal digit
// counts as 0, and an odd last digit is a byte of its own.
std::string DecodeHexText(std::string_view text);
