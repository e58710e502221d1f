#pragma once
// What the trend figures ask of the region they lie in: the price axis it
// shares among its figures, its title, the units of its bar records and
// the overlaid figures that follow the price figure. The stock and index
// trend regions implement it; a figure without such a parent goes
// without.

#include "chart/kline/CDrawTechKLine.h"
#include "platform/base/WinStructs.h"

class CChartPainter;
class CKxBase;

class TrendRegionHost {
public:
    TrendRegionHost() = default;
    TrendRegionHost(const TrendRegionHost&) = delete;
    TrendRegionHost& operator=(const TrendRegionHost&) = delete;
    virtual ~TrendRegionHost() = default;

    // The axis range and mode of the region's price axis (see
    // TrendAxisApi.h); null when the region has none.
    virtual double* GetTrendAxisRange() { return nullptr; }
    virtual BYTE* GetTrendAxisMode() { return nullptr; }
    // Draws the region's title with the painter of its title figure; the
    // x after it.
    virtual int DrawTrendTitle(CChartPainter* painter) = 0;
    // The divisor and decimals of the prices in the region's bar records.
    virtual void GetBarUnits(int* divisor, int* decimals) const = 0;
    // The same as the units a figure's indicator is drawn in.
    CDrawTechKLine::IndicatorUnits IndicatorUnits() const {
        CDrawTechKLine::IndicatorUnits units;
        GetBarUnits(&units.divisor, &units.decimals);
        return units;
    }
    // The trend region a figure's parent is, else null.
    static const TrendRegionHost* Of(const CKxBase* parent);
    // Moves the overlaid figures onto the price figure's new rectangle.
    virtual void MoveOverlays(const RECT& rect) { (void)rect; }
};
