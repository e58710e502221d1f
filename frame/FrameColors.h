#pragma once
// The page frames' colours, rebuilt from the colour settings at start-up
// and after the colours changed: eight pairs, the first of which (the
// chart background and the fixed text) the list controls and the formula
// manager's windows draw with.

#include <array>

#include "platform/base/WinTypes.h"

using FrameColorTable = std::array<COLORREF, 16>;

// The table as last rebuilt.
const FrameColorTable& GetFrameColors();
// Reads the pairs from the colour settings, makes the first colour the
// list controls' background and hands arg and the table to the formula
// manager library.
void LoadFrameColors(LONG_PTR arg);
