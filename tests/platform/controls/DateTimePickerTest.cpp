/*
 * Drives a date picker as a user and a parent window would: messages set it up, keys and mouse
 * change it, and its text, date and notifications are read back. The fixture's parent window
 * records each WM_NOTIFY in heard_, which MakePicker clears last, so a test sees only what its own
 * actions caused. Dates are compared as plain numbers such as 20240315, where 0 from Date means
 * that the picker holds no date. Held buttons repeat on plat::Clock, which the test moves forward
 * by hand instead of waiting.
 */
#include <string>
#include <vector>

#include "platform/controls/DateTimeConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/core/CTime.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

SYSTEMTIME PickerDay(int year, int month, int day) {
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

// What the parent heard: the code, and for DTN_DATETIMECHANGE the flag
// and the date.
struct PickerHeard {
    // Equality compares all three members, so a notification without a date must match with flags
    // and date both 0, as in {DTN_DROPDOWN}.
    UINT code;
    DWORD flags = 0;
    int date = 0;  // YYYYMMDD
    friend bool operator==(const PickerHeard&, const PickerHeard&) = default;
};

class DateTimePickerTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        // The handler captures this and adds to heard_ in order of arrival, so tests can check the
        // order of notifications as well as their content.
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            PickerHeard heard{header->code};
            // Only this code carries the larger structure, so the cast below must stay behind the
            // check. NMHDR is its first member, which lets one lParam be read both ways.
            if (header->code == DTN_DATETIMECHANGE) {
                const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
                heard.flags = change->dwFlags;
                // Packs the date into one number: 2024 * 10000 + 3 * 100 + 15 gives 20240315.
                heard.date = change->st.wYear * 10000 + change->st.wMonth * 100 + change->st.wDay;
            }
            heard_.push_back(heard);
            return 0;
        });
    }

    // Makes a picker 200 pixels wide and 22 high that holds Friday 15 March 2024. A null format
    // leaves the one that the style brings.
    HWND MakePicker(DWORD style = 0, const char* format = "yyyy-MM-dd dddd") {
        const HWND picker = MakeControl(DATETIMEPICK_CLASS, "", style | WS_TABSTOP, {10, 10, 210, 32}, parent_, 11);
        if (format) SendMessage(picker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format));
        const SYSTEMTIME start = PickerDay(2024, 3, 15);
        SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
        Pump();
        // Must come after the set-up messages and the pump, so that nothing heard while the picker
        // was being made counts in a test.
        heard_.clear();
        return picker;
    }

    static std::string Text(HWND picker) {
        // Zeroed first, so the result is an empty string if the picker writes nothing.
        char text[64] = {};
        SendMessage(picker, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }

    static int Date(HWND picker) {
        SYSTEMTIME time;
        // Any answer but GDT_VALID becomes 0, a number no real date can give.
        if (SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) return 0;
        return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
    }

    static void SetRange(HWND picker) {
        const SYSTEMTIME range[2] = {PickerDay(1978, 1, 1), PickerDay(2038, 1, 1)};
        // The flags say which of the two entries count: the first is the earliest date, the second
        // the latest.
        SendMessage(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    }

    HWND parent_;
    std::vector<PickerHeard> heard_;
};

TEST_F(DateTimePickerTest, FormatsShowChineseWeekdaysAndTheStylesDefaults) {
    const HWND picker = MakePicker();
    EXPECT_EQ(Text(picker), "2024-03-15 星期五");
    SendMessage(picker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("yyyy年MM月dd日 dddd"));
    EXPECT_EQ(Text(picker), "2024年03月15日 星期五");
    struct Case {
        DWORD style;
        const char* text;
    };
    const Case cases[] = {
        {DTS_SHORTDATEFORMAT, "2024/3/15"},
        {DTS_LONGDATEFORMAT, "2024年3月15日"},
        {DTS_TIMEFORMAT, "0:00:00"},
    };
    // Each style gets a picker of its own with no format set. The start date has no time of day,
    // so the time style is expected to show midnight.
    for (const Case& c : cases) EXPECT_EQ(Text(MakePicker(c.style, nullptr)), c.text) << c.style;
    // Before anything is set the picker holds the clock's time.
    const HWND fresh = MakeControl(DATETIMEPICK_CLASS, "", DTS_LONGDATEFORMAT, {10, 40, 210, 62}, parent_, 12);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(Text(fresh), std::to_string(now.GetYear()) + "年" + std::to_string(now.GetMonth()) + "月" +
                               std::to_string(now.GetDay()) + "日");
}

// Left and right move between fields without changing the date; up, down, Home and End change the
// field that is chosen. The cases run in order on one picker, so each expected text builds on the
// one before it.
TEST_F(DateTimePickerTest, KeysChooseAndStepFieldsAndEachChangeIsTold) {
    const HWND picker = MakePicker();
    SetFocus(picker);
    struct Case {
        int key;
        const char* text;
    };
    const Case cases[] = {
        {VK_UP, "2025-03-15 星期六"},     // the year, first
        {VK_RIGHT, "2025-03-15 星期六"},  // to the month
        {VK_DOWN, "2025-02-15 星期六"},   {VK_DOWN, "2025-01-15 星期三"},
        {VK_DOWN, "2025-12-15 星期一"},   // round the months; the year stays
        {VK_RIGHT, "2025-12-15 星期一"},  {VK_END, "2025-12-31 星期三"},
        {VK_LEFT, "2025-12-31 星期三"},   {VK_DOWN, "2025-11-30 星期日"},  // the day kept inside the month
        {VK_RIGHT, "2025-11-30 星期日"},  {VK_RIGHT, "2025-11-30 星期日"},  // past the weekday round to the year
        {VK_HOME, "1601-11-30 星期五"},
    };
    for (const Case& c : cases) {
        PressKey(c.key);
        // Read after each key, so a wrong step is reported at the key that caused it and not at
        // the end of the chain.
        EXPECT_EQ(Text(picker), c.text) << c.key;
    }
    EXPECT_EQ(heard_.front(), (PickerHeard{DTN_DATETIMECHANGE, GDT_VALID, 20250315}));
    // Twelve keys but seven changes: three times down on the month, once down from December, and
    // up, End and Home once each. The five moves between fields tell the parent nothing.
    EXPECT_EQ(heard_.size(), 7u);
}

// Digits gather in the chosen field until no further digit could fit, then the next field is
// chosen. The date changes only when the digits typed make a value the field can hold.
TEST_F(DateTimePickerTest, DigitsTypeAFieldAndMoveOnWhenItIsFull) {
    const HWND picker = MakePicker();
    SetFocus(picker);
    // Three digits are not yet a year, so the text still shows the old one; the fourth makes it
    // 2030 and moves on to the month.
    Type("203");
    EXPECT_EQ(Text(picker), "2024-03-15 星期五");  // a year takes four digits
    Type("0");
    EXPECT_EQ(Date(picker), 20300315);
    Type("2");  // no month above 12 starts with 2: on to the day
    EXPECT_EQ(Date(picker), 20300215);
    Type("3");  // no day of February above 28 starts with 3: the field is full
    EXPECT_EQ(Date(picker), 20300203);
    Type("1");  // so the 1 starts the day again
    EXPECT_EQ(Date(picker), 20300201);
    PressKey(VK_LEFT);
    // After the first 1 the month could still become 10, 11 or 12, so the field waits for the
    // second digit and ends as November.
    Type("11");
    EXPECT_EQ(Text(picker), "2030-11-01 星期五");
    ASSERT_FALSE(heard_.empty());
    EXPECT_EQ(heard_.back(), (PickerHeard{DTN_DATETIMECHANGE, GDT_VALID, 20301101}));
}

// Tells two kinds of bad date apart: one outside the range is accepted as a message but changes
// nothing, while one that is not in the calendar makes the message fail.
TEST_F(DateTimePickerTest, TheRangeHoldsEveryChangeAndSetTimesOutsideItAreIgnored) {
    const HWND picker = MakePicker();
    SetRange(picker);
    SYSTEMTIME range[2];
    // The answer names the limits that are set, here both.
    EXPECT_EQ(SendMessage(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(range[1].wYear, 2038);
    const SYSTEMTIME late = PickerDay(2040, 1, 1);
    // TRUE even though the date stays as it was, so a caller can't take this result as proof of a
    // change.
    EXPECT_TRUE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&late)));
    EXPECT_EQ(Date(picker), 20240315);
    const SYSTEMTIME impossible = PickerDay(2024, 2, 30);
    EXPECT_FALSE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&impossible)));
    SetFocus(picker);
    PressKey(VK_END);  // the last year there is, held at the range's end
    EXPECT_EQ(Date(picker), 20380101);
    // The lowest year would fall before the range, so the date is held at its first day, 1 January
    // 1978.
    PressKey(VK_HOME);
    EXPECT_EQ(Date(picker), 19780101);
    // Two keys, two notifications: setting the time by message, whether ignored or refused, tells
    // the parent nothing.
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(DateTimePickerTest, ShowNoneKeepsACheckBoxThatSpaceAndClicksToggle) {
    const HWND picker = MakePicker(DTS_SHOWNONE);
    // Clears the box but keeps the date underneath, which is why Space can bring back 15 March
    // 2024 below.
    EXPECT_TRUE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    SYSTEMTIME time;
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)), GDT_NONE);
    SetFocus(picker);
    PressKey(VK_SPACE);
    EXPECT_EQ(Date(picker), 20240315);
    Click(picker, {8, 11});  // the box
    // 0 here stands for GDT_NONE, as the click has cleared the box.
    EXPECT_EQ(Date(picker), 0);
    PressKey(VK_UP);  // editing a field checks the box again
    EXPECT_EQ(Date(picker), 20250315);
    // The notification for the cleared box still carries the date, 20240315, so a parent has to
    // look at the flag before it uses the date.
    EXPECT_EQ(heard_, (std::vector<PickerHeard>{{DTN_DATETIMECHANGE, GDT_VALID, 20240315},
                                          {DTN_DATETIMECHANGE, GDT_NONE, 20240315},
                                          {DTN_DATETIMECHANGE, GDT_VALID, 20250315}}));
    // Without the style there is no empty state.
    EXPECT_FALSE(SendMessage(MakePicker(), DTM_SETSYSTEMTIME, GDT_NONE, 0));
}

// The focus stays on the picker while the calendar is down, and the picker hands its keys on. The
// picker's own date changes only when a day is chosen.
TEST_F(DateTimePickerTest, TheDroppedCalendarTakesTheKeysAndGivesItsDay) {
    const HWND picker = MakePicker();
    SetFocus(picker);
    PressKey(VK_F4);
    // The message returns the window handle as a number, and 0 when no calendar is down, as
    // checked further on.
    const HWND calendar = HWND(static_cast<DWORD>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0)));
    ASSERT_TRUE(IsWindowVisible(calendar));
    RECT pickerRect, calendarRect;
    GetWindowRect(picker, &pickerRect);
    GetWindowRect(calendar, &calendarRect);
    // The calendar hangs directly under the picker with the left edges in line; DTS_RIGHTALIGN
    // lines up the right edges instead.
    EXPECT_EQ(calendarRect.top, pickerRect.bottom);
    EXPECT_EQ(calendarRect.left, pickerRect.left);
    EXPECT_EQ(GetFocus(), picker);
    PressKey(VK_DOWN);   // a week on, in the calendar
    PressKey(VK_RIGHT);  // and a day
    // The calendar has already moved from the 15th by 7 days and 1 day to the 23rd, but the picker
    // keeps the 15th until Enter.
    EXPECT_EQ(Date(picker), 20240315);
    PressKey(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(Text(picker), "2024-03-23 星期六");
    // The order matters to a parent: the close is told before the new date, so at DTN_CLOSEUP it
    // hasn't yet heard of the change.
    EXPECT_EQ(heard_, (std::vector<PickerHeard>{{DTN_DROPDOWN}, {DTN_CLOSEUP}, {DTN_DATETIMECHANGE, GDT_VALID, 20240323}}));
    // Escape closes it with nothing chosen; so does losing the focus.
    heard_.clear();
    // Alt with an arrow key arrives as WM_SYSKEYDOWN, so it is sent as that message instead of
    // pressed as a plain key.
    SendMessage(picker, WM_SYSKEYDOWN, VK_DOWN, 0);
    PressKey(VK_LEFT);
    PressKey(VK_ESCAPE);
    SendMessage(picker, WM_SYSKEYDOWN, VK_DOWN, 0);
    SetFocus(parent_);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(Date(picker), 20240323);
    // Both closings are told, but no DTN_DATETIMECHANGE follows, though the first calendar had
    // been moved by a day.
    EXPECT_EQ(heard_, (std::vector<PickerHeard>{{DTN_DROPDOWN}, {DTN_CLOSEUP}, {DTN_DROPDOWN}, {DTN_CLOSEUP}}));
}

TEST_F(DateTimePickerTest, AClickOnTheCalendarChoosesADayAndTheButtonDropsIt) {
    const HWND picker = MakePicker(DTS_RIGHTALIGN);
    // The middle of the drop button, which is as wide as a vertical scroll bar and sits at the
    // right end of the 200 pixels.
    const int button = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    Click(picker, {button, 11});
    const HWND calendar = HWND(static_cast<DWORD>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0)));
    ASSERT_TRUE(calendar);
    RECT pickerRect, calendarRect;
    GetWindowRect(picker, &pickerRect);
    GetWindowRect(calendar, &calendarRect);
    EXPECT_EQ(calendarRect.right, pickerRect.right);
    // The calendar's layout: a title band a cell and 8 pixels high, the
    // weekday names, then the days (see MonthCalTest).
    RECT need;
    SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // Seven columns share the width that is left after 4 pixels on each side.
    const int cellWidth = (need.right - 8) / 7;
    const int cellHeight = (need.bottom - 18) / 9;
    // The title band takes a cell and 8 pixels, the weekday names a cell and 4 more, so the days
    // start at two cells and 12 pixels.
    const int daysTop = 2 * cellHeight + 12;
    // March 2024 starts on a Friday, the sixth cell; Sunday the 3rd
    // starts the second row.
    Click(calendar, {4 + cellWidth / 2, daysTop + cellHeight + cellHeight / 2});
    // One click is enough: it takes the day and closes the calendar, with no Enter needed.
    EXPECT_EQ(Date(picker), 20240303);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), picker);
}

TEST_F(DateTimePickerTest, UpDownButtonsStepTheFieldAndRepeatWhileHeld) {
    const HWND picker = MakePicker(DTS_UPDOWN);
    // The up and down buttons lie one above the other in the same strip at the right; in a picker
    // 22 pixels high, y 16 is in the lower half and y 4 in the upper.
    const int button = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    Press(picker, {button, 16});  // the lower half: down
    EXPECT_EQ(Date(picker), 20230315);
    // The first repeat comes after 400 ms and the next ones every 100 ms, so 600 ms give three
    // more steps: 2023 down to 2020.
    plat::Clock::Advance(400 + 2 * 100);
    EXPECT_EQ(Date(picker), 20200315);
    Release(picker, {button, 16});
    // Long enough for several repeats, so an unchanged year shows that the release ended them.
    plat::Clock::Advance(1000);
    EXPECT_EQ(Date(picker), 20200315);
    PressKey(VK_F4);  // no calendar
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    Click(picker, {button, 4});
    EXPECT_EQ(Date(picker), 20210315);
}

TEST_F(DateTimePickerTest, TheFieldBeingEditedIsHighlightedWhileFocused) {
    const HWND picker = MakePicker(0, "MM-dd");
    // Paints anew on each call, so it sees the state at that moment. The point is near the top of
    // the picker, where the field's background is expected and not its digits.
    auto highlighted = [&](int x) { return PaintRecorded(picker)->GetPixel(x, 3) == GetSysColor(COLOR_HIGHLIGHT); };
    EXPECT_FALSE(highlighted(4));
    SetFocus(picker);
    EXPECT_TRUE(highlighted(4));
    PressKey(VK_RIGHT);
    EXPECT_FALSE(highlighted(4));
    // The day starts after "03-": click it back to the month.
    Click(picker, {4, 11});
    EXPECT_TRUE(highlighted(4));
}

}  // namespace
}  // namespace controlstest
