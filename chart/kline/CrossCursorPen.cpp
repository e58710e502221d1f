/*
 * Selects a pen built from a colour item into a device context that must outlive the object.
 */
#include "chart/kline/CrossCursorPen.h"

#include "chart/core/CChartPainter.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/GdiConstants.h"

namespace {

constexpr int kCrossCursorColour = 55;

}  // namespace

CrossCursorPen::CrossCursorPen(CDC* dc) : m_dc(dc) {
    const ColorItem* item = CChartPainter::FindColorItem(kCrossCursorColour);
    // A missing item gives a solid white pen of width 1; a negative style is drawn solid too.
    m_pen.CreatePen(item == nullptr || item->penStyle < 0 ? PS_SOLID : item->penStyle, item ? item->penWidth : 1,
                    item ? item->GetColor() : 0xFFFFFF);
    m_previousPen = dc->SelectObject(&m_pen);
    m_previousMix = dc->SetROP2(R2_XORPEN);
}

CrossCursorPen::~CrossCursorPen() {
    m_dc->SetROP2(m_previousMix);
    m_dc->SelectObject(m_previousPen);
}
