/*
 * Holds a prepared window DC from construction until destruction.
 */
#include "chart/kline/ViewWindowDC.h"

#include "chart/core/CKxView.h"
#include "platform/win/PaintApi.h"

ViewWindowDC::ViewWindowDC(CKxView* view) : m_window(view != nullptr ? view->GetSafeHwnd() : HWND()) {
    if (!m_window) return;
    m_client.Attach(::GetDC(m_window));
    view->PrepareDC(&m_client);
    m_chart.emplace(&m_client);
}

ViewWindowDC::~ViewWindowDC() {
    if (!m_window) return;
    // The chart DC was built on m_client, so it goes before the handle is released.
    m_chart.reset();
    ::ReleaseDC(m_window, m_client.Detach());
}
