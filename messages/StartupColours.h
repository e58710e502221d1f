#pragma once
// System colours that two windows take as their defaults, read once while
// the program loads; later changes of the system colours leave them be.

#include <array>

#include "platform/base/WinTypes.h"

// The status bar window's background: the button face.
extern const COLORREF StatusBarFaceColour;
// The data tip's defaults, in the order of its colour accessors: tip
// background, tip text, tip background, tip text.
extern const std::array<COLORREF, 4> DataTipDefaultColours;
