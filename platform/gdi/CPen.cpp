/*
 * Creates pens from separate values or a LOGPEN and leaves ownership of the handle to the
 * inherited Attach.
 */
#include "platform/gdi/CPen.h"

#include "platform/gdi/GdiObjectApi.h"

CPen* CPen::FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
