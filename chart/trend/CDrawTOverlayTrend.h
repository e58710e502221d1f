#pragma once
// The price line of another stock overlaid on the price figure of an
// intraday region, on the percent scale the region shares among its price
// lines. The region numbers its overlays and fills their series; the one
// whose number is selected (one number for the process) is drawn
// highlighted, and a click on an overlay's title item selects it. The
// figure answers the run-time class of the price figure and draws the
// series it holds itself.

#include <cstdint>

#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/TrendSeries.h"
#include "platform/base/CString.h"

class ColorItem;

class CDrawTOverlayTrend : public CDrawTStockTrend {
public:
    // The height of an overlay's title item.
    static constexpr int kTitleItemHeight = 20;

    CDrawTOverlayTrend(const RECT& rect, const RECT& margins, DWORD painterFlags);
    ~CDrawTOverlayTrend() override;

    // The base move only: the overlay is one of the moved.
    void MoveTo(const RECT& rect) override;
    // An overlay is not dragged.
    int OnLButtonDown(UINT flags, int x, int y) override;
    void Draw(CDC* dc, const RECT& clip) override;

    // position: the title item's left edge (low word) and width (high
    // word); the item reaches 20 pixels down from the top of the title
    // rectangle. A point in it selects the overlay: 1, else 0.
    int HitTestTitle(DWORD position, int x, int y);
    // Empties the three series.
    void FreeSeries();

    static void SetSelected(std::int16_t index);
    static std::int16_t GetSelected();
    BOOL IsSelected() const { return m_nIndex == GetSelected(); }

    // Written by the region.
    int m_nReceived = 0;
    // Its minutes, volumes and averages.
    TrendSeries m_data;
    std::int32_t m_nCumVolume = 0;
    double m_dCumAmount = 0.0;
    const ColorItem* m_pColour = nullptr;
    std::int16_t m_nIndex = 0;
    CString m_strName;

private:
    // The value per row of the shared percent scale.
    double OverlayValuePerRow() const;
};
