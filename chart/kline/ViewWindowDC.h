#pragma once
// A chart device context on a view's window while it lives, prepared as
// the view paints, for drawing between paints (the XOR cross cursors).

#include <optional>

#include "chart/kline/CChartDC.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CDC.h"

class CKxView;

class ViewWindowDC {
public:
    // Nothing to draw on without a view or its window.
    explicit ViewWindowDC(CKxView* view);
    ~ViewWindowDC();
    ViewWindowDC(const ViewWindowDC&) = delete;
    ViewWindowDC& operator=(const ViewWindowDC&) = delete;

    // Null without a window.
    CDC* Get() { return m_chart ? &*m_chart : nullptr; }

private:
    HWND m_window;
    CDC m_client;
    std::optional<CChartDC> m_chart;
};
