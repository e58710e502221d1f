/*
 * Keeps a cell's colour and brush in step: SetColor drops the brush on a real change, and the next
 * GetBrush makes another.
 */
#include "widgets/CFOColorCellObj.h"

#include "platform/core/CRuntimeClass.h"

IMPLEMENT_SERIAL(CFOColorCellObj, CObject, 0)

CFOColorCellObj::CFOColorCellObj() = default;

CFOColorCellObj::~CFOColorCellObj() = default;

void CFOColorCellObj::SetColor(COLORREF colour) {
    if (colour == m_crColor) return;
    m_crColor = colour;
    m_brush.reset();
}

CRect CFOColorCellObj::GetColorRect() const {
    CRect square(m_rect);
    square.DeflateRect(m_nMargin, m_nMargin);
    return square;
}

// The cell owns the brush, and a later colour change deletes it, so callers must not keep the
// pointer.
CBrush* CFOColorCellObj::GetBrush() {
    if (!m_brush) m_brush = std::make_unique<CBrush>(m_crColor);
    return m_brush.get();
}
