/*
 * Creates palettes through the inherited Attach and reads their entries back.
 */
#include "platform/gdi/CPalette.h"

#include "platform/gdi/GdiObjectApi.h"

CPalette* CPalette::FromHandle(HPALETTE palette) {
    return static_cast<CPalette*>(CGdiObject::FromHandle(palette));
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }

// Zero entries and a null buffer make the API return the palette's size.
int CPalette::GetEntryCount() const { return static_cast<int>(::GetPaletteEntries(*this, 0, 0, nullptr)); }

// Without the null check, the size query would pass for a number of copied entries.
UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return entries == nullptr ? 0 : ::GetPaletteEntries(*this, start, count, entries);
}
