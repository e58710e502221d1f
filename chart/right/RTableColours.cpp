#include "chart/right/RTableColours.h"

#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"

namespace rtable {

const COLORREF* SharedBlack() {
    static const COLORREF black = 0;
    return &black;
}

const COLORREF* ColourOf(int itemId) {
    const ColorItem* item = GetPublicData()->GetColorItem(itemId);
    return item != nullptr ? &item->colour : SharedBlack();
}

COLORREF ColourValue(const COLORREF* colour) { return colour != nullptr ? *colour : 0; }

FontItem* FontOf(int itemId) { return GetPublicData()->GetFontItem(itemId); }

COLORREF PrefixColour(char prefix) {
    switch (prefix) {
        case '+': return *ColourOf(kRiseItem);
        case '-': return *ColourOf(kFallItem);
        case '~': return *ColourOf(kBrokerItemOne);
        case '`': return *ColourOf(kBrokerItemTwo);
        case '^': return *ColourOf(kBrokerItemThree);
        default: return *ColourOf(kUnchangedItem);
    }
}

}  // namespace rtable
