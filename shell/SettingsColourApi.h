#pragma once
// The colours and flags of the display settings that the frame's bars and
// splitters draw and set.

#include "platform/base/WinTypes.h"

// Colour items the shell paints with.
inline constexpr int kBackgroundColourItem = 4;
inline constexpr int kVerticalLineColourItem = 18;
inline constexpr int kInfoBackgroundColourItem = 83;
// The colour of the item, or the fallback when it is not registered.
COLORREF SettingsColour(int id, COLORREF fallback = RGB(0, 0, 0));
// Sets or clears chartflag::kRightInfoBar.
void SetRightBarChartFlag(bool set);
