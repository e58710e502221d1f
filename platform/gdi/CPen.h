/*
 * Adds pen creation and typed handle access to CGdiObject.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiStructs.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    /* The result of CreatePen is dropped here, so a caller has to test the handle to learn of a
       failure. */
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    static CPen* FromHandle(HPEN pen);
    operator HPEN() const { return HPEN(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};
