/*
 * Reads display colours and sets one chart flag through a reference into the shared public data,
 * leaving its other bits alone.
 */
#include "shell/SettingsColourApi.h"

#include "foundation/CPublicData.h"

COLORREF SettingsColour(int id, COLORREF fallback) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->colour : fallback;
}

void SetRightBarChartFlag(bool set) {
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    flags = set ? flags | chartflag::kRightInfoBar : flags & ~chartflag::kRightInfoBar;
}
