/*
 * Draws into a bitmap when one can be made, else straight into the target, which has to outlive
 * this object.
 */
#include "widgets/CMemDC.h"

#include "platform/gdi/GdiConstants.h"

CMemDC::CMemDC(CDC* pDC, const RECT* pRect) : m_pDC(pDC) {
    if (pRect) {
        m_rect = *pRect;
    } else {
        pDC->GetClipBox(&m_rect);
    }
    m_bOffscreen = !pDC->IsPrinting() && !m_rect.IsRectEmpty() && CreateCompatibleDC(pDC) &&
                   m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    if (!m_bOffscreen) {
        // Drawn through the target's handle, which stays the target's.
        if (m_hDC) DeleteDC();
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        return;
    }
    m_pOldBitmap = SelectObject(&m_bitmap);
    // With an area starting at (100, 50), that point lands on the bitmap's pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC() {
    if (!m_bOffscreen) {
        // Cleared so that the base destructor does not delete the target's context.
        m_hDC = m_hAttribDC = HDC();
        return;
    }
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context.
    SelectObject(m_pOldBitmap);
    DeleteDC();
}
