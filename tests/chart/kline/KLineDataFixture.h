#pragma once
// K-line figures on a recording view, day bars to feed them, and the
// figures' protected state opened for tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/kline/BarsUpdate.h"
#include "disk/files/KLineRecord.h"
#include "foundation/CPublicData.h"
#include "platform/base/CRect.h"
#include "tests/chart/core/ChartObjectFixture.h"

namespace klinetest {

class KLineFigure : public CDrawTechKLine {
public:
    using CDrawTechKLine::CDrawTechKLine;
    using CDrawTechKLine::ApplyNiceSpan;

    // The figure shows these bars.
    void SetBars(const KLineArray& bars) {
        m_bars = KLineBarView(&bars, static_cast<int>(bars.size()));
        m_nValueCount = static_cast<int>(bars.size());
        RecalAxisScalePos();
    }
    void SetFirstBar(int first) { m_nFirstBar = first; }
    void SetRange(double min, double max) {
        m_minValue.value = min;
        m_maxValue.value = max;
    }
    double Min() const { return m_minValue.value; }
    double Max() const { return m_maxValue.value; }
    double ValuePerRow() const { return m_dValuePerRow; }
    void SetRows(int rows) { m_nRowCount = rows; }
    void SetUnit(int unit, int decimals) { m_nPeriodCode = unit, m_nPeriodCount = decimals; }
    void SetKindBits(WORD bits) { m_wFigureFlags |= bits; }
};

// Day keys from 2024-01-01 on (the 1st to the 28th of each month); prices
// in thousandths: the close given, open 1 below, high 2 above, low 2 below.
inline KLineRecord DayBar(int index, double close) {
    KLineRecord bar{};
    bar.time = 20240000 + (index / 28 + 1) * 100 + index % 28 + 1;
    bar.close = static_cast<std::int32_t>(close * 1000);
    bar.open = bar.close - 1000;
    bar.high = bar.close + 2000;
    bar.low = bar.close - 2000;
    bar.volume = 1000 + index;
    bar.amount = 50000 + index;
    return bar;
}

class KLineDataFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { [[maybe_unused]] static const int items = GetPublicData()->InitDefaultItems(); }

    // A bar figure of level 4 (pitch 4), 400 x 200, on the view.
    KLineFigure& MakeBareFigure() {
        figures_.push_back(std::make_unique<KLineFigure>(CRect(0, 0, 400, 200), CRect(), 0, 4));
        KLineFigure& figure = *figures_.back();
        figure.SetView(&view);
        return figure;
    }
    // The same with a main K-line series.
    KLineFigure& MakeFigure() {
        KLineFigure& figure = MakeBareFigure();
        figure.ReplaceSeries(std::make_unique<CTechAnalysisKLine>(), nullptr);
        return figure;
    }
    static void Feed(CDrawTechKLine& figure, const KLineArray& bars, std::uint16_t type, int count, int first,
                     BOOL live = FALSE) {
        figure.BarsChanged({type, first, KLineBarView(&bars, count)}, nullptr, live);
    }
    // A complete data set of all block bars.
    void FeedAll(CDrawTechKLine& figure) { Feed(figure, block.working, 0, block.GetBarCount(), 0); }
    // count block bars closing at 10, 11, 12, ... (from 10 again after 39).
    void MakeBars(int count) {
        block.working.clear();
        for (int i = 0; i < count; ++i) block.working.push_back(DayBar(i, 10 + i % 30));
    }

    charttest::RecordingView view;
    KLineDataBlock block;

private:
    std::vector<std::unique_ptr<KLineFigure>> figures_;
};

}  // namespace klinetest
