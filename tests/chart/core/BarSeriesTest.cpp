/*
 * Checks a list of price bars, from appending, saving and inverting to aligning it with another
 * list, and then the integers that encode minutes and times. A series test fills a BarSeries
 * through AppendBar, applies an operation and compares what the series then holds with literal
 * values. Inverting by n replaces a price p with n * n / p, which is where the expected closes
 * after InvertPrices come from. A bar's time is a signed 32-bit field that holds a yyyymmdd date
 * or, for minute bars, a MinuteNumber result.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include "chart/core/BarSeries.h"
#include "chart/core/SeriesFigure.h"
#include "chart/core/TimeNumberApi.h"
#include "disk/files/KLineRecord.h"

namespace {

KLineRecord Bar(std::int32_t date, std::int32_t open, std::int32_t close) {
    KLineRecord bar{};
    bar.time = date;
    bar.open = open;
    bar.high = std::max(open, close);
    bar.low = std::min(open, close);
    bar.close = close;
    return bar;
}

void Fill(BarSeries& series, const std::vector<KLineRecord>& bars) {
    for (const KLineRecord& bar : bars) series.AppendBar(bar);
}

std::vector<std::int32_t> Dates(const BarSeries& series) {
    std::vector<std::int32_t> dates;
    for (int i = 0; i < series.GetBarCount(); ++i) dates.push_back(series.GetBars()[i].time);
    return dates;
}

std::vector<std::int32_t> Closes(const BarSeries& series) {
    std::vector<std::int32_t> closes;
    for (int i = 0; i < series.GetBarCount(); ++i) closes.push_back(series.GetBars()[i].close);
    return closes;
}

// Keeps each count it is told, in order, so a test sees both how often the series called it and
// with what value.
class CountingFigure : public SeriesFigure {
public:
    void SetDataCount(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

TEST(BarSeriesTest, AppendedBarsGrowTheSeriesOrReplaceTheLastOfTheirDate) {
    BarSeries series;
    EXPECT_EQ(series.GetBars(), nullptr);
    Fill(series, {Bar(20240311, 10, 11), Bar(20240312, 11, 12)});
    // Same date as the last bar, so the close goes from 12 to 15 and the count stays at two.
    series.AppendBar(Bar(20240312, 11, 15));
    EXPECT_EQ(Dates(series), (std::vector<std::int32_t>{20240311, 20240312}));
    EXPECT_EQ(Closes(series), (std::vector<std::int32_t>{11, 15}));
    series.AppendBar(Bar(20240313, 15, 14));
    EXPECT_EQ(Closes(series), (std::vector<std::int32_t>{11, 15, 14}));
}

TEST(BarSeriesTest, SavedBarsComeBackAfterAChange) {
    BarSeries series;
    series.SaveBars();
    series.RestoreBars();
    EXPECT_EQ(series.GetSavedCount(), 0);
    EXPECT_EQ(series.GetBarCount(), 0);

    Fill(series, {Bar(20240311, 200, 400), Bar(20240312, 400, 500)});
    series.SaveBars();
    // 100 * 100 / 400 = 25 and 100 * 100 / 500 = 20. The bar of the 13th is appended after the
    // inversion, so its close stays 2.
    series.InvertPrices(100);
    series.AppendBar(Bar(20240313, 1, 2));
    EXPECT_EQ(Closes(series), (std::vector<std::int32_t>{25, 20, 2}));
    series.RestoreBars();
    EXPECT_EQ(Closes(series), (std::vector<std::int32_t>{400, 500}));
    // The restored bars are a copy: changing them leaves the saved ones.
    series.InvertPrices(100);
    series.RestoreBars();
    EXPECT_EQ(Closes(series), (std::vector<std::int32_t>{400, 500}));
    EXPECT_NE(series.GetBars(), series.GetSavedBars());

    series.FreeBars();
    EXPECT_EQ(series.GetBarCount(), 0);
    EXPECT_EQ(series.GetSavedCount(), 0);
    EXPECT_EQ(series.GetSavedBars(), nullptr);
}

TEST(BarSeriesTest, ClearingTellsTheFigureItHasNoData) {
    BarSeries series;
    CountingFigure figure;
    Fill(series, {Bar(20240311, 1, 2)});
    series.SaveBars();
    series.m_nFirst = 1;
    series.m_nSecond = 2;
    series.m_nThird = 3;
    series.ClearSeries();
    EXPECT_EQ(series.GetBarCount() + series.GetSavedCount() + series.m_nFirst + series.m_nSecond + series.m_nThird,
              0);
    // The figure is attached only after the first clear, so the single 0 it records comes from the
    // second one, on an already empty series.
    series.m_pFigure = &figure;
    series.ClearSeries();
    EXPECT_EQ(figure.counts, std::vector<int>{0});
}

TEST(BarSeriesTest, AnOverlayAlignsToTheMainSeriesByDate) {
    BarSeries main;
    Fill(main, {Bar(20240311, 1, 1), Bar(20240312, 1, 1), Bar(20240313, 1, 1), Bar(20240314, 1, 1)});
    BarSeries overlay;
    // Lacks the 12th, has the 8th the main series lacks.
    Fill(overlay, {Bar(20240308, 5, 8), Bar(20240311, 5, 6), Bar(20240313, 5, 7), Bar(20240314, 5, 9)});
    // The overlay ends up with one bar per main bar: its own where the date matches, a marker with
    // zero prices where it has none. Its bar of the 8th is dropped, so an index means the same day
    // in both series.
    overlay.AlignBarsByKey(main);
    constexpr std::int32_t kMissing = BarSeries::kInvalidBarDate;
    EXPECT_EQ(Dates(overlay), (std::vector<std::int32_t>{20240311, kMissing, 20240313, 20240314}));
    EXPECT_EQ(Closes(overlay), (std::vector<std::int32_t>{6, 0, 7, 9}));
    EXPECT_EQ(overlay.GetBars()[1].open, 0);

    // Inverting skips the marker's zero prices.
    overlay.InvertPrices(10);
    EXPECT_EQ(Closes(overlay), (std::vector<std::int32_t>{16, 0, 14, 11}));
}

TEST(BarSeriesTest, AligningWithAnEmptySideChangesNothing) {
    BarSeries empty;
    BarSeries series;
    Fill(series, {Bar(20240311, 1, 2)});
    series.AlignBarsByKey(empty);
    EXPECT_EQ(Dates(series), std::vector<std::int32_t>{20240311});
    empty.AlignBarsByKey(series);
    EXPECT_EQ(empty.GetBarCount(), 0);
}

TEST(BarSeriesTest, MinuteBarsAlignAcrossTheSignBitOfTheirDates) {
    // Minute numbers of 2011 stay below 2^31, those of 2012 pass it.
    const auto minute = [](int year, int hour, int min) {
        // 2011-12-30 15:00 is 2112301500, but 2012-12-30 09:30 is 2212300930 and turns negative in
        // the signed field. An ordered comparison must treat the dates as unsigned, or the later
        // bars would sort before the earlier ones.
        return static_cast<std::int32_t>(MinuteNumber(year, 12, 30, hour, min));
    };
    BarSeries main;
    Fill(main, {Bar(minute(2011, 14, 59), 1, 1), Bar(minute(2011, 15, 0), 1, 1), Bar(minute(2012, 9, 30), 1, 1),
                Bar(minute(2012, 9, 31), 1, 1)});
    BarSeries overlay;
    Fill(overlay, {Bar(minute(2011, 15, 0), 2, 3), Bar(minute(2012, 9, 30), 2, 4), Bar(minute(2012, 9, 31), 2, 5)});
    overlay.AlignBarsByKey(main);
    EXPECT_EQ(Closes(overlay), (std::vector<std::int32_t>{0, 3, 4, 5}));
}

TEST(BarSeriesTest, InvertedPricesAreTruncatedAndHeldInRange) {
    BarSeries series;
    KLineRecord bar = Bar(20240311, 3, 400);
    // High and low are overwritten to cover a negative price and the price 1: 10000 / -7 =
    // -1428.57 truncates toward zero to -1428.
    bar.high = -7;
    bar.low = 1;
    series.AppendBar(bar);
    series.InvertPrices(100);
    const KLineRecord& inverted = series.GetBars()[0];
    EXPECT_EQ(inverted.open, 3333);
    EXPECT_EQ(inverted.close, 25);
    EXPECT_EQ(inverted.high, -1428);
    EXPECT_EQ(inverted.low, 10000);
    // 100000 * 100000 is 10^10, beyond 32 bits; divided by 1 and by -1 it has to stop at the two
    // limits and not wrap.
    BarSeries extreme;
    extreme.AppendBar(Bar(20240311, 1, -1));
    extreme.InvertPrices(100000);
    EXPECT_EQ(extreme.GetBars()[0].open, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(extreme.GetBars()[0].close, std::numeric_limits<std::int32_t>::min());
}

TEST(BarSeriesTest, UpBarsCompareWithTheOpenOrThePreviousClose) {
    BarSeries series;
    EXPECT_FALSE(series.IsUpBar(0));
    // Flat first bar; down; up; flat above the previous close; flat below it.
    Fill(series, {Bar(1, 10, 10), Bar(2, 10, 9), Bar(3, 9, 12), Bar(4, 12, 12), Bar(5, 11, 11)});
    // Bar 4 closes at 12 just as bar 3 does, so a flat bar with an unchanged close counts as up;
    // bar 5 closes at 11, below 12, and does not.
    const BOOL expected[] = {TRUE, FALSE, TRUE, TRUE, FALSE};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(series.IsUpBar(i), expected[i]) << i;
    EXPECT_FALSE(series.IsUpBar(-1));
    EXPECT_FALSE(series.IsUpBar(5));
}

TEST(TimeNumberTest, MinuteNumbersAndTheirDates) {
    struct Case {
        int year, month, day, hour, minute;
        std::uint32_t number;
        int date;
    };
    // The number is (year - 1990) * 10^8 plus mmddhhmm, so 2012 starts with 22. Decoding drops the
    // last four digits and adds 19900000, 220515 becoming 20120515; below 10^9 it adds 19000000,
    // and 50515 becomes 19050515.
    const Case cases[] = {
        // 2012 passes 2^31 and decodes to its own date.
        {2012, 5, 15, 14, 30, 2205151430u, 20120515},
        // The trading day's edges.
        {2024, 3, 15, 9, 30, 3403150930u, 20240315},
        {2024, 3, 15, 11, 30, 3403151130u, 20240315},
        {2024, 3, 15, 13, 0, 3403151300u, 20240315},
        {2024, 3, 15, 15, 0, 3403151500u, 20240315},
        {2000, 1, 1, 0, 0, 1001010000u, 20000101},
        // The nineties have one year digit, stay below 10^9 and decode
        // ninety years early.
        {1995, 5, 15, 14, 30, 505151430u, 19050515},
        {1999, 12, 31, 23, 59, 912312359u, 19091231},
        // From 2033 the number wraps at 2^32.
        {2033, 1, 1, 0, 0, 6042704u, 19000604},
    };
    for (const Case& c : cases) {
        const std::uint32_t number = MinuteNumber(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(number, c.number) << c.year;
        EXPECT_EQ(DateOfMinuteNumber(number), c.date) << c.year;
    }
    EXPECT_EQ(MinuteNumber(0, 5, 15, 14, 30), 0u);
    EXPECT_EQ(MinuteNumber(-1, 5, 15, 14, 30), 0u);
}

TEST(TimeNumberTest, TimeNumbersAreLocalTime) {
    // The digits are month, day, hour, minute and second, without the year. The largest,
    // 1231235959, still fits a signed 32-bit int.
    EXPECT_EQ(TimeToNumber(CTime(2024, 3, 15, 9, 30, 5)), 315093005);
    EXPECT_EQ(TimeToNumber(CTime(2023, 12, 31, 23, 59, 59)), 1231235959);
    EXPECT_EQ(TimeToNumber(CTime(2024, 1, 1, 0, 0, 0)), 101000000);
    // 1970-01-01 08:00 in Shanghai is time 0, which is no time.
    EXPECT_EQ(TimeToNumber(CTime(0)), 0);
    // One second later reads 08:00:01, which holds only where the process runs at UTC+8; the times
    // built from explicit fields do not depend on the zone.
    EXPECT_EQ(TimeToNumber(CTime(1)), 101080001);
}

}  // namespace
