#pragma once
// Colours of the flat menu and button look, made from the system colours
// by moving their lightness and saturation.

#include "platform/base/WinTypes.h"

// The colour in hue, lightness and saturation (bytes), its lightness and
// saturation moved towards 255 by a positive percentage of the distance
// left, or towards 0 by a negative one, and back to RGB.
COLORREF HLSTransform(COLORREF color, int lightness, int saturation);
