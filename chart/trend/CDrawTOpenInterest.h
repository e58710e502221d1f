#pragma once
// The open interest of a futures contract on the intraday page (mode 51):
// a copy of the region's series as one line, on a range that starts
// again with every complete answer.

#include <cstdint>
#include <vector>

#include "chart/trend/CDrawTMinuteIndicator.h"

class CDrawTOpenInterest : public CDrawTMinuteIndicator {
public:
    CDrawTOpenInterest(const RECT& rect, const RECT& margins);

    void Draw(CDC* dc, const RECT& clip) override;
    // Sizes the copy for the minutes.
    void SetDataCount(int count) override;

    // Copies the series; a complete answer (first changed 0) starts the
    // range at the first minute's value. The cursor stays where it is; a
    // count of 0 empties the copy.
    void OnUpdate(const TrendUpdate& update, const std::int32_t* series, CKxView* view);

    const std::vector<std::int32_t>& GetValues() const { return m_values; }

    // "总持:" with the value.
    std::vector<TitleItem> MinuteValueItems(int minute) const override;

private:
    std::vector<std::int32_t> m_values;
    // How many leading values are the series' own: an update copies from
    // its first changed minute on.
    int m_nCopied = 0;
};
