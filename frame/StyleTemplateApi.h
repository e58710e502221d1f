#pragma once
// Switching the page style's colour or font scheme: once the style names
// another scheme of the kind than before, its colour and font schemes are
// applied and, when asked, every page frame redraws with them.

#include "platform/base/CString.h"

class CKxChildFrame;

inline constexpr int kStyleColourTemplate = 0;
inline constexpr int kStyleFontTemplate = 1;

// Whether the style's scheme of the kind differs from the previous one
// and was applied; with broadcast the frames were told (through the
// frame's BroadcastSettingsChanged).
bool ApplyStyleTemplate(const CString& previous, bool broadcast, int kind, CKxChildFrame* frame);
