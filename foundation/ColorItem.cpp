#include "foundation/ColorItem.h"

void ColorItem::Assign(const ColorItem* other) {
    if (other != nullptr) {
        Copy(*other);
        return;
    }
    id = -1;
    colour = 0xFFFF00;
    penStyle = 1;
    penWidth = 1;
}
