#pragma once
// One colour setting: an id, an RGB colour, a pen and a name.

#include <cstdint>
#include <memory>

#include "foundation/SettingItemList.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class ColorItem {
public:
    ColorItem() = default;
    ColorItem(COLORREF colour, int penStyle, int penWidth)
        : colour(colour), penStyle(penStyle), penWidth(penWidth) {}
    ColorItem(std::int16_t id, COLORREF colour, const CString& name, int penStyle, int penWidth)
        : id(id), colour(colour), penStyle(penStyle), penWidth(penWidth), name(name) {}

    COLORREF GetColor() const { return colour; }
    // The colour with all 24 colour bits inverted.
    COLORREF GetInverseColor() const { return ~colour & 0xFFFFFF; }
    void Copy(const ColorItem& other) { *this = other; }
    // From nothing: a yellow one-pixel solid line without id.
    void Assign(const ColorItem* other);
    // Stores the values; with a list the item is registered there.
    void Set(std::int16_t id, COLORREF colour, const CString& name, SettingItemList<ColorItem>* list, int penStyle,
             int penWidth);
    std::unique_ptr<ColorItem> MakeDefaultCopy() const { return std::make_unique<ColorItem>(*this); }

    std::int16_t id = -1;
    COLORREF colour = 0xFFFFFF;
    int penStyle = 0;  // -1: not a line (text or fill colour); 0 solid, 2 dotted
    int penWidth = 0;
    CString name;
};
