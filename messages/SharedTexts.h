#pragma once
// Texts the information windows share: the HTML fragments of the page that
// asks the user to upgrade the information-service grade ("Vrn..."
// placeholders are replaced by their user), and the five star ratings of
// information items, each ten bytes so that they line up in a fixed-width
// column.

#include <array>

#include "platform/base/WinTypes.h"

extern const char GradeNameListTemplate[];
// The bold element is closed with a second opening tag; these are the
// bytes the pages were made with.
extern const char GradeInfoLinkTemplate[];
// Rating k (1 to 5) is StarRatingTexts[k - 1]: k stars, then spaces.
extern const std::array<const char*, 5> StarRatingTexts;

// The flag bit that goes with rating k (1 to 5).
constexpr DWORD StarRatingFlag(int k) { return 0x400000u << k; }
