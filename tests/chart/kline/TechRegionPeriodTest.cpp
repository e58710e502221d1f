/*
 * Checks the date, session-clock, bar-key, zoom, history-request and scroll rules of
 * CCutTechAnalysis, mostly against tables of worked cases. The calendar tests call its static
 * functions and need no region. The others take a region from the fixture, write period, held
 * count, zoom level or mode straight into its fields where a case needs them, then call the method
 * under test and read the result back. State carries over between calls on one region: a zoom step
 * starts from the level the last one left, and a history batch stays pending.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "comm/CStockInfo.h"
#include "comm/MarketImage.h"
#include "disk/files/KLineRecord.h"
#include "platform/core/CTime.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace klinetest {
namespace {

// A region whose request state the test sets.
class PeriodRegion : public CCutTechAnalysis {
public:
    using CCutTechAnalysis::CCutTechAnalysis;

    void SetHeld(int held) { m_periodRequest.held = held; }
    // Writes the fields alone, so no bars are asked for or rebuilt. A call with one argument also
    // puts the sub-kind back to 0.
    void SetPeriodCode(int period, int subKind = 0) { m_nPeriod = period, m_nPeriodSubKind = subKind; }
    // Bypasses ApplyZoomLevel, so a test can start at an end of the range without stepping there.
    void SetZoom(int level) { m_nZoomLevel = level; }
    void SetMode(BYTE mode) { m_nMode = mode; }
};

class TechPeriodTest : public SeriesTest {
protected:
    std::unique_ptr<PeriodRegion> Region(int period = 6) {
        CStockInfo stock;
        stock.code.marketType = 0x1101;
        stock.code.SetCode("600000");
        return std::make_unique<PeriodRegion>(CRect(0, 0, 600, 450), &view_, &stock, 3, period, 0, 0, nullptr);
    }

    // Regions hold a pointer to this view. It outlives them because they are locals of the test
    // bodies, which end before the fixture is destroyed.
    charttest::RecordingView view_;
};

// Does the narrowing to WORD in one place, so the case tables can be written with plain ints.
BarDateTime Date(int year, int month, int day) {
    BarDateTime date;
    date.year = static_cast<WORD>(year), date.month = static_cast<WORD>(month), date.day = static_cast<WORD>(day);
    return date;
}

TEST(TechCalendarTest, WeekdaysAndMonthLengthsFollowTheCalendar) {
    // Weekdays count from Monday as 0 to Sunday as 6: 2024-01-01, a Monday, gives 0.
    struct {
        int year, month, day, weekday;
    } weekdays[] = {
        {2026, 12, 13, 6}, {2026, 12, 12, 5}, {2023, 1, 1, 6}, {2020, 2, 29, 5}, {2024, 1, 1, 0}, {2000, 2, 27, 6},
    };
    for (const auto& w : weekdays) {
        EXPECT_EQ(CCutTechAnalysis::Weekday(w.year, w.month, w.day), w.weekday) << w.year << "-" << w.month << "-" << w.day;
    }
    // The century years pin the full leap rule: 1900 divides by 100 but not by 400 and has 28 days
    // in February, while 2000 divides by 400 and has 29.
    struct {
        int year, month, days;
    } months[] = {{2000, 2, 29}, {1900, 2, 28}, {2012, 2, 29}, {2023, 2, 28}, {2023, 4, 30}, {2023, 12, 31}};
    for (const auto& m : months) EXPECT_EQ(CCutTechAnalysis::DaysInMonth(m.year, m.month), m.days) << m.year;
}

TEST(TechCalendarTest, AddingDaysAndMonthsCarriesAndStepsOverSundays) {
    struct {
        BarDateTime from;
        int days;
        int year, month, day;
    } cases[] = {
        {Date(2026, 12, 31), 1, 2027, 1, 1},
        {Date(2024, 2, 28), 1, 2024, 2, 29},
        {Date(2023, 2, 28), 1, 2023, 3, 1},
        // A Sunday is stepped over by two more days.
        {Date(2026, 12, 12), 1, 2026, 12, 15},
        {Date(2026, 12, 1), -1, 2026, 11, 30},
    };
    for (const auto& c : cases) {
        BarDateTime date = c.from;
        CCutTechAnalysis::AddDays(date, c.days);
        // Packing the date into one number, such as 20261215, lets a single comparison cover year,
        // month and day.
        EXPECT_EQ(date.year * 10000 + date.month * 100 + date.day,
                  c.year * 10000 + c.month * 100 + c.day);
    }
    BarDateTime date = Date(2026, 11, 5);
    // Month 11 + 3 = 14 carries into the next year as month 2. The step back starts from that
    // result: 2 - 2 = 0 must become December of the year before, not month 0.
    CCutTechAnalysis::AddMonths(date, 3);
    EXPECT_EQ(date.year * 100 + date.month, 202702);
    CCutTechAnalysis::AddMonths(date, -2);
    EXPECT_EQ(date.year * 100 + date.month, 202612);
}

TEST(TechCalendarTest, SessionMinutesWalkTheTradingPeriods) {
    SubMarketRecord market{};
    market.subMarketType = 0x1101;
    market.tradingPeriods[0] = {570, 690};
    market.tradingPeriods[1] = {780, 900};
    // Clocks are minutes of the day, so 570 is 9:30 and 780 is 13:00. Minute 120 still belongs to
    // the morning's end at 690; minute 121 is one minute into the afternoon, 780 + 1 = 781. Minute
    // 300 lies past the 240 traded and stays at the close, 900.
    for (const auto& [minute, clock] : std::vector<std::pair<int, int>>{{0, 570}, {120, 690}, {121, 781}, {240, 900},
                                                                        {300, 900}}) {
        EXPECT_EQ(CCutTechAnalysis::SessionMinuteToClock(&market, minute), clock) << minute;
    }
    EXPECT_EQ(CCutTechAnalysis::SessionMinuteToClock(nullptr, 10), 0);
    // The trading periods are still filled in here, so the 0 comes from the market type alone.
    market.subMarketType = 0;
    EXPECT_EQ(CCutTechAnalysis::SessionMinuteToClock(&market, 10), 0);
}

// A step moves by the bar minutes, from the morning's end to the
// afternoon's first bar and from the day's end to the next day's first;
// steps the table lacks take its last entry's (60 minutes).
TEST(TechCalendarTest, ATimeStepsThroughTheTradingSessions) {
    struct {
        int minutes;
        int clock;
        int dayAfter;
        int nextClock;
    } cases[] = {
        {5, 935, 0, 940}, {5, 955, 0, 1000}, {5, 1130, 0, 1305}, {15, 1445, 0, 1500},
        {15, 1500, 1, 945}, {60, 1030, 0, 1130}, {7, 1030, 0, 1130},
    };
    for (const auto& c : cases) {
        // This day is a Thursday, so the step into the next day lands on a Friday and the Sunday
        // rule stays out of these cases.
        BarDateTime time = Date(2026, 12, 10);
        time.hour = static_cast<WORD>(c.clock / 100);
        time.minute = static_cast<WORD>(c.clock % 100);
        CCutTechAnalysis::StepSessionTime(time, c.minutes);
        EXPECT_EQ(time.day, 10 + c.dayAfter) << c.minutes << " " << c.clock;
        EXPECT_EQ(time.hour * 100 + time.minute, c.nextClock) << c.minutes << " " << c.clock;
    }
    // The end of a Saturday's day steps over the Sunday.
    BarDateTime saturday = Date(2026, 12, 12);
    saturday.hour = 15;
    CCutTechAnalysis::StepSessionTime(saturday, 1);
    EXPECT_EQ(saturday.day, 15);
    EXPECT_EQ(saturday.hour * 100 + saturday.minute, 931);
}

TEST(TechCalendarTest, TheNearestBarIsTheExactKeyElseTheClosestFirstOfEquals) {
    std::vector<KLineRecord> bars(3);
    bars[0].time = 20261201, bars[1].time = 20261203, bars[2].time = 20261207;
    // The three results show an exact key, then a nearer bar (the 4th is one day from the 3rd and
    // three from the 7th), then a tie, where the 2nd is one day from both neighbours and the
    // earlier index wins.
    EXPECT_EQ(CCutTechAnalysis::NearestBar(6, bars.data(), 3, 20261207), 2);
    EXPECT_EQ(CCutTechAnalysis::NearestBar(6, bars.data(), 3, 20261204), 1);
    EXPECT_EQ(CCutTechAnalysis::NearestBar(6, bars.data(), 3, 20261202), 0);
    EXPECT_EQ(CCutTechAnalysis::NearestBar(6, bars.data(), 0, 20261202), -1);
    // Minute keys past 2^31 order by time too.
    std::vector<KLineRecord> minutes(2);
    // These keys exceed the signed 32-bit range, so the record holds them as negative numbers and
    // they must be read back as unsigned.
    minutes[0].time = static_cast<std::int32_t>(3612131030u), minutes[1].time = static_cast<std::int32_t>(3612131100u);
    // The distance has to be measured in time, not in key digits: 10:59 is one minute from 11:00
    // and 29 from 10:30, yet the keys differ by 41 and 29, which would pick bar 0.
    EXPECT_EQ(CCutTechAnalysis::NearestBar(1, minutes.data(), 2, 3612131059u), 1);
    // The difference comes in units of 10,000,000 a second, so 30 minutes are 30 * 60 * 10000000.
    EXPECT_EQ(CCutTechAnalysis::TimeDifference(1, 3612131030u, 3612131100u), 30LL * 60 * 10000000);
}

TEST_F(TechPeriodTest, BarKeysAreDatesForDayPeriodsAndMinutesFrom1990Otherwise) {
    const std::int64_t time = CTime(2026, 12, 13, 10, 30, 0).GetTime();
    // A minute key is (year - 1990) * 100000000 plus month, day, hour and minute: 36 * 100000000 +
    // 12131030 = 3612131030. Periods 0 and 11 have no key and give 0.
    struct {
        int period;
        int subKind;
        std::uint32_t key;
    } cases[] = {
        {6, 0, 20261213}, {8, 0, 20261213}, {9, 0, 20261213}, {1, 0, 3612131030u}, {5, 0, 3612131030u},
        {10, 0, 3612131030u}, {0, 0, 0}, {11, 0, 0},
    };
    auto region = Region();
    for (const auto& c : cases) {
        region->SetPeriodCode(c.period, c.subKind);
        EXPECT_EQ(region->BarKeyFromTime(time), c.key) << c.period;
    }
}

TEST_F(TechPeriodTest, ZoomStepsStartAtLevelNineAndStayWithinTheLevels) {
    auto region = Region();
    region->ApplyZoomLevel(-1, &view_, FALSE);
    EXPECT_EQ(region->GetZoomLevel(), 9);
    region->ApplyZoomLevel(2, &view_, FALSE);
    EXPECT_EQ(region->GetZoomLevel(), 11);
    // A zoom step must reach every group, so the first figure of each is compared with the main
    // figure's bar pitch.
    for (const auto& owned : region->GetGroups()) {
        const CDrawTechKLine* figure = region->GetFigure(owned->GetMemberIds().front());
        EXPECT_FLOAT_EQ(figure->GetBarPitch(), region->GetMainFigure()->GetBarPitch());
    }
    // Level 16 is the top: the step up is refused with 0 and the level stays.
    region->SetZoom(16);
    EXPECT_EQ(region->ApplyZoomLevel(1, &view_, FALSE), 0);
    EXPECT_EQ(region->GetZoomLevel(), 16);
    // Below level 0 only the first step down, which applies level 0
    // again, and never in formula-line mode.
    region->SetZoom(1);
    region->ApplyZoomLevel(-3, &view_, FALSE);
    EXPECT_EQ(region->GetZoomLevel(), 1);
    region->SetZoom(0);
    region->SetMode(CCutTechAnalysis::kModeFormulaLine);
    EXPECT_EQ(region->ApplyZoomLevel(-1, &view_, FALSE), 0);
    EXPECT_EQ(region->GetZoomLevel(), 0);
}

TEST_F(TechPeriodTest, HistoryBatchesGrowWithThePeriodAndWaitForTheLastOne) {
    // With no bars held the batch depends on the period; otherwise it is half the held count, 900
    // giving 450. Half of 65000, 32500, passes uncut, while half of 70000, 35000, is cut to 32000.
    // A held count of -1 asks for nothing.
    struct {
        int period;
        int held;
        int batch;
    } cases[] = {
        {6, 0, 100}, {3, 0, 300}, {8, 0, 3000}, {10, 0, 3600}, {9, 0, 1000}, {6, 900, 450}, {6, 70000, 32000},
        {6, 64000, 32000}, {6, 65000, 32500}, {6, -1, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a new region, since the request left pending by the case before would
        // make the next batch 0.
        auto region = Region();
        region->SetPeriodCode(c.period);
        region->SetHeld(c.held);
        EXPECT_EQ(region->NextHistoryBatch(), c.batch) << c.period << " " << c.held;
        EXPECT_EQ(region->NextHistoryBatch(), 0) << "pending";
    }
}

TEST_F(TechPeriodTest, EscAndTheScrollCommandsMoveEveryFiguresCursor) {
    auto region = Region();
    region->GetMainBlock()->working.resize(30);
    region->PopZoom(&view_);
    std::vector<CDrawTechKLine*> figures;
    for (const auto& group : region->GetGroups()) {
        for (DWORD id : group->GetMemberIds()) figures.push_back(region->GetFigure(id));
    }
    for (const CDrawTechKLine* figure : figures) EXPECT_EQ(figure->GetCursorBar(), 29);
    // A quarter of the main figure's shown bars beyond each figure's shown
    // bars.
    const int quarter = region->GetMainFigure()->GetShownCount() / 4;
    // With a quarter of 0 the expected cursors would sit at the edges of the shown bars and prove
    // nothing about the step.
    ASSERT_GT(quarter, 0);
    for (const UINT command : {CCutTechAnalysis::kScrollLeftCommand, CCutTechAnalysis::kScrollRightCommand}) {
        // The expected cursors are worked out before the command runs, from the range shown at
        // that moment. They are not clamped to the 30 bars: a first bar of 0 and a quarter of 5
        // would give -5.
        std::vector<int> expected;
        for (const CDrawTechKLine* figure : figures) {
            expected.push_back(command == CCutTechAnalysis::kScrollLeftCommand
                                   ? figure->GetFirstBar() - quarter
                                   : figure->GetFirstBar() + figure->GetShownCount() + quarter);
        }
        EXPECT_EQ(region->OnCommand(command), 1);
        for (std::size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(figures[i]->GetCursorBar(), expected[i]) << i;
    }
}

}  // namespace
}  // namespace klinetest
