#pragma once
// The page record of a chart view: page type (the whole first word), page
// flags (second word: the low byte is the sub-code, the third byte a
// parameter of the technical-analysis region), the stock's code, a text
// and the further words of individual page kinds. The formula part and the
// page files know the same 72 bytes as ViewParamBlock.

#include <cstdint>

#include "formula/ViewParamBlock.h"

using PageInfo = ViewParamBlock;

// The byte of the page flags at offset 4 + n of the record.
constexpr BYTE PageFlagByte(const PageInfo& page, int n) { return static_cast<BYTE>(page.secondWord >> (8 * n)); }
