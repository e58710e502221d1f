/*
 * Fills a colour setting, either from another item or from single values, and can enter it into a
 * list.
 */
#include "foundation/ColorItem.h"

void ColorItem::Assign(const ColorItem* other) {
    if (other != nullptr) {
        Copy(*other);
        return;
    }
    // The name is left as it was.
    id = -1;
    colour = 0xFFFF00;
    penStyle = 1;
    penWidth = 1;
}

void ColorItem::Set(std::int16_t newId, COLORREF newColour, const CString& newName, SettingItemList<ColorItem>* list,
                    int newPenStyle, int newPenWidth) {
    id = newId;
    colour = newColour;
    name = newName;
    penStyle = newPenStyle;
    penWidth = newPenWidth;
    // Registering comes last, when the new values are in place.
    if (list != nullptr) list->Register(this);
}
