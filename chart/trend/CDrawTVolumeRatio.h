#pragma once
// The volume ratio of the stock intraday page (mode 50): each minute's
// ratio of the day's volume to the usual volume at that time, times 100,
// as one line.

#include <vector>

#include "chart/trend/CDrawTMinuteIndicator.h"

class CDrawTVolumeRatio : public CDrawTMinuteIndicator {
public:
    CDrawTVolumeRatio(const RECT& rect, const RECT& margins);

    void Draw(CDC* dc, const RECT& clip) override;

    // " 量比：" with the ratio in hundredths.
    std::vector<TitleItem> MinuteValueItems(int minute) const override;
};
