/*
 * Fills an item's fixed text field with as many whole GBK characters as fit.
 */
#include "widgets/LineComboItem.h"

#include <cstring>

#include "platform/base/GbkText.h"

LineComboItem::LineComboItem(std::int32_t nValue, std::string_view name, const void* pObject)
    : value(nValue), object(pObject) {
    SetText(name);
}

void LineComboItem::SetText(std::string_view name) {
    std::size_t length = 0;
    while (length < name.size()) {
        const std::size_t next = length + plat::GbkCharLength(name, length);
        // Fifteen two-byte characters take 30 bytes and fit; a sixteenth would reach 32 and leave
        // no NUL.
        if (next >= sizeof(text)) break;
        length = next;
    }
    std::memset(text, 0, sizeof(text));
    if (length > 0) std::memcpy(text, name.data(), length);
}
