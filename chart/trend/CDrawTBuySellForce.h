#pragma once
// The buy/sell force of the stock intraday page (mode 49): the buy sum and
// the sell sum of each minute as two lines, and their difference as a bar
// up or down from the middle row.

#include <cstdint>
#include <vector>

#include "chart/trend/CDrawTMinuteIndicator.h"

class CDrawTBuySellForce : public CDrawTMinuteIndicator {
public:
    CDrawTBuySellForce(const RECT& rect, const RECT& margins);

    void Draw(CDC* dc, const RECT& clip) override;
    // Sizes the difference buffer for the minutes.
    void SetDataCount(int count) override;

    const std::vector<std::int32_t>& GetDifferences() const { return m_differences; }

    // " Buy：", " Sell：" and " Diff：" in the figure's unit, the
    // difference taken after the division.
    std::vector<TitleItem> MinuteValueItems(int minute) const override;

private:
    void DrawSticksAndLines(int count);

    std::vector<std::int32_t> m_differences;
};
