/*
 * Finds a window's font and measures a font on that window's DC.
 */
#include "widgets/WindowFont.h"

#include "platform/afx/CWnd.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/win/WinMessages.h"

CFont* WindowFont(CWnd* pWnd) {
    const auto font = static_cast<DWORD>(pWnd->SendMessage(WM_GETFONT));
    return font ? CFont::FromHandle(HFONT(font)) : nullptr;
}

TEXTMETRIC FontMetricsOn(CWnd* pWnd, CFont* pFont) {
    if (!pFont) pFont = WindowFont(pWnd);
    CDC* dc = pWnd->GetDC();
    // With neither a given font nor a window font, the DC keeps its default one and that is
    // measured.
    CFont* old = pFont ? dc->SelectObject(pFont) : nullptr;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    // The borrowed DC gets its former font back before it is released.
    if (old) dc->SelectObject(old);
    pWnd->ReleaseDC(dc);
    return metrics;
}
