#include <vector>

#include "platform/controls/MonthCalConstants.h"
#include "platform/controls/MonthCalStructs.h"
#include "platform/core/CTime.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

SYSTEMTIME CalendarDay(int year, int month, int day) {
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

int Number(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

struct CalendarHeard {
    UINT code;
    int date;
    friend bool operator==(const CalendarHeard&, const CalendarHeard&) = default;
};

// A calendar showing March 2024 with the 15th selected. Its layout comes
// from its font: cells as wide as "30" and as high as a line, plus a
// margin; a title band a cell and 8 pixels high; the weekday names from
// (4, title + 2); the days a cell and 2 pixels lower, six weeks from the
// Sunday before the 1st (February 25th).
class MonthCalTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* change = reinterpret_cast<const NMSELCHANGE*>(lParam);
            heard_.push_back({change->nmhdr.code, Number(change->stSelStart)});
            return 0;
        });
        calendar_ = MakeControl(MONTHCAL_CLASS, "", 0, {10, 10, 300, 300}, parent_, 13);
        const SYSTEMTIME selected = CalendarDay(2024, 3, 15);
        EXPECT_TRUE(SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&selected)));
        RECT need;
        SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
        cellWidth_ = (need.right - 8) / 7;
        cellHeight_ = (need.bottom - 18) / 9;
        Pump();
    }

    // The middle of the cell of a day of the grid, 0 for February 25th.
    POINT Cell(int index) const {
        return {4 + (index % 7) * cellWidth_ + cellWidth_ / 2,
                2 * cellHeight_ + 12 + (index / 7) * cellHeight_ + cellHeight_ / 2};
    }

    int Selected() const {
        SYSTEMTIME time;
        SendMessage(calendar_, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
        return Number(time);
    }

    HWND parent_;
    HWND calendar_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::vector<CalendarHeard> heard_;
};

TEST_F(MonthCalTest, KeysMoveTheSelectionByDaysWeeksAndMonthsInsideTheRange) {
    SetFocus(calendar_);
    const SYSTEMTIME range[2] = {CalendarDay(2024, 2, 10), CalendarDay(2024, 4, 25)};
    EXPECT_TRUE(SendMessage(calendar_, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
    struct Case {
        int key;
        int selected;
    };
    const Case cases[] = {
        {VK_RIGHT, 20240316}, {VK_DOWN, 20240323}, {VK_NEXT, 20240423}, {VK_DOWN, 20240425},  // held at the range
        {VK_HOME, 20240401},  {VK_UP, 20240325},   {VK_END, 20240331},  {VK_PRIOR, 20240229},
        {VK_PRIOR, 20240210}, {VK_LEFT, 20240210},
    };
    for (const Case& c : cases) {
        PressKey(c.key);
        EXPECT_EQ(Selected(), c.selected) << c.key;
    }
    PressKey(VK_RETURN);
    EXPECT_EQ(heard_.size(), 10u);  // a change for each move but the last, and the choice
    EXPECT_EQ(heard_.back(), (CalendarHeard{MCN_SELECT, 20240210}));
    EXPECT_EQ(heard_.front(), (CalendarHeard{MCN_SELCHANGE, 20240316}));
    const SYSTEMTIME outside = CalendarDay(2024, 5, 1);
    EXPECT_FALSE(SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&outside)));
}

TEST_F(MonthCalTest, ClickingADayChoosesItAndTheArrowsTurnTheMonth) {
    Click(calendar_, Cell(24));  // March 20th
    EXPECT_EQ(heard_, (std::vector<CalendarHeard>{{MCN_SELCHANGE, 20240320}, {MCN_SELECT, 20240320}}));
    Click(calendar_, Cell(2));  // February 27th, shown before March
    EXPECT_EQ(Selected(), 20240227);
    // February 2024 starts on a Thursday: its grid starts on January 28th.
    heard_.clear();
    RECT need;
    SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    Click(calendar_, {need.right - 10, 8});  // the next month's arrow
    Click(calendar_, Cell(0));               // February 25th again
    EXPECT_EQ(heard_, (std::vector<CalendarHeard>{{MCN_SELCHANGE, 20240225}, {MCN_SELECT, 20240225}}));
    // A day outside the range is not chosen.
    const SYSTEMTIME range[2] = {CalendarDay(2024, 3, 1), CalendarDay(2024, 3, 31)};
    SendMessage(calendar_, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    EXPECT_EQ(Selected(), 20240301);  // the selection is brought into the range
    heard_.clear();
    Click(calendar_, Cell(38));  // April 3rd
    EXPECT_TRUE(heard_.empty());
}

TEST_F(MonthCalTest, TodayIsTheClocksUnlessSetAndIsFramedAndTheSelectionFilled) {
    SYSTEMTIME today;
    SendMessage(calendar_, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(Number(today), now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay());
    const SYSTEMTIME set = CalendarDay(2024, 3, 12);
    SendMessage(calendar_, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&set));
    const auto dc = PaintRecorded(calendar_);
    const POINT selected = Cell(19);  // the 15th
    EXPECT_EQ(dc->GetPixel(selected.x - cellWidth_ / 2 + 1, selected.y), GetSysColor(COLOR_HIGHLIGHT));
    const POINT framed = Cell(16);  // the 12th
    EXPECT_EQ(dc->GetPixel(framed.x - cellWidth_ / 2, framed.y), RGB(255, 0, 0));
    EXPECT_EQ(dc->GetPixel(framed.x - cellWidth_ / 2 + 1, framed.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(dc->GetPixel(selected.x, 2), GetSysColor(COLOR_ACTIVECAPTION));  // the title band
    // The foot's "今天:" takes the footer's place unless MCS_NOTODAY.
    RECT with, without;
    SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&with));
    const HWND plain = MakeControl(MONTHCAL_CLASS, "", MCS_NOTODAY, {10, 10, 300, 300}, parent_, 14);
    SendMessage(plain, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&without));
    EXPECT_EQ(with.bottom - without.bottom, cellHeight_);
}

}  // namespace
}  // namespace controlstest
