/*
 * Swaps the DC's font on construction and back on destruction; an m_font without a handle means
 * nothing was swapped.
 */
#include "widgets/CFontSelector.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/TextConstants.h"

CFontSelector::CFontSelector(CDC& dc, bool bold) : m_dc(dc) {
    LOGFONT current{};
    ::GetObject(GetCurrentObject(m_dc.GetSafeHdc(), OBJ_FONT), sizeof current, &current);
    const LONG weight = bold ? FW_BOLD : FW_NORMAL;
    if (current.lfWeight == weight) return;
    current.lfWeight = weight;
    m_font.CreateFontIndirect(&current);
    m_hOld = m_dc.SelectObject(HGDIOBJ(m_font.m_hObject));
}

CFontSelector::~CFontSelector() {
    // This runs before m_font is destroyed, so its font is no longer selected in the DC when it is
    // deleted.
    if (m_font.m_hObject) m_dc.SelectObject(m_hOld);
}
