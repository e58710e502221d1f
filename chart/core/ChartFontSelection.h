#pragma once
// Selects a font into a device context for the life of the object and
// puts the previous one back; a null font selects nothing.

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

class ChartFontSelection {
public:
    ChartFontSelection(CDC* dc, CFont* font)
        : dc_(dc), previous_(font != nullptr ? dc->SelectObject(font) : nullptr) {}
    ChartFontSelection(const ChartFontSelection&) = delete;
    ChartFontSelection& operator=(const ChartFontSelection&) = delete;
    ~ChartFontSelection() {
        if (previous_ != nullptr) dc_->SelectObject(previous_);
    }

private:
    CDC* dc_;
    CFont* previous_;
};
