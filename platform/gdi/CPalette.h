/*
 * Adds palette creation and entry access to CGdiObject, which holds the handle and deletes it.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiStructs.h"

class CPalette : public CGdiObject {
public:
    static CPalette* FromHandle(HPALETTE palette);
    /* Gives the untyped base handle its palette type for API calls. */
    operator HPALETTE() const { return HPALETTE(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
};
