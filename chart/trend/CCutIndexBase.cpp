/*
 * Gives index regions their shared layout, zoom and repaint steps.
 */
#include "chart/trend/CCutIndexBase.h"

#include "chart/core/CKxView.h"
#include "chart/kline/CDrawTechKLine.h"

int CCutIndexBase::SetRect(const RECT& rect, CKxView* view) {
    // Taken before the base call, which may replace m_rect; an unchanged rectangle skips the
    // layout.
    const CRect old = m_rect;
    const int result = CKxDrawObj::SetRect(rect, view);
    if (old != CRect(rect)) Layout(rect, view, 0);
    return result;
}

void CCutIndexBase::StepZoom(int delta) {
    // A level of -1 counts as unset and goes to 0 whatever the direction.
    const int level = m_nZoomLevel == -1 ? 0 : m_nZoomLevel + delta;
    if (level < 0 || level > kHighestZoom || level == m_nZoomLevel) return;
    m_nZoomLevel = level;
    for (const auto& object : m_arrFigures) {
        // Figures not derived from CDrawTechKLine are passed over.
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(object.get())) figure->SetBarWidth(level, m_pView, nullptr, -1);
    }
    RepaintRegion(m_pView);
}

void CCutIndexBase::RepaintRegion(CKxView* view) {
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
}

CKxDrawObj* CCutIndexBase::CurrentChild() const { return dynamic_cast<CKxDrawObj*>(m_pCurrentChild); }
