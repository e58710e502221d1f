#include "chart/right/RTableColours.h"

#include "chart/core/CChartPainter.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"

namespace rtable {

const COLORREF* SharedBlack() {
    static const COLORREF black = 0;
    return &black;
}

const COLORREF* ColourOf(int itemId) {
    // Items the settings dialog does not list ("图元内顶部标题文本") have
    // their colours all the same.
    const ColorItem* item = CChartPainter::FindColorItem(itemId);
    return item != nullptr ? &item->colour : SharedBlack();
}

COLORREF ColourValue(const COLORREF* colour) { return colour != nullptr ? *colour : 0; }

FontItem* FontOf(int itemId) { return GetPublicData()->GetFontItem(itemId); }

namespace {

// A broker group drawn in the table's background colour (the first
// group's default black on the default black) takes the fixed text's.
COLORREF BrokerColour(int itemId) {
    const COLORREF colour = *ColourOf(itemId);
    return colour == *ColourOf(kBackgroundItem) ? *ColourOf(kFixedTextItem) : colour;
}

}  // namespace

COLORREF PrefixColour(char prefix) {
    switch (prefix) {
        case '+': return *ColourOf(kRiseItem);
        case '-': return *ColourOf(kFallItem);
        case '~': return BrokerColour(kBrokerItemOne);
        case '`': return BrokerColour(kBrokerItemTwo);
        case '^': return BrokerColour(kBrokerItemThree);
        default: return *ColourOf(kUnchangedItem);
    }
}

}  // namespace rtable
