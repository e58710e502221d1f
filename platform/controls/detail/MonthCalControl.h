#pragma once
// The "SysMonthCal32" class: the selected day, the month shown, today
// (the clock's unless set) and the range. It lays itself out from its
// font: a title band with the month and its two arrow buttons, the
// weekday names, six weeks of days from the Sunday before the month's
// first day, and today's date at the foot.

#include <optional>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/detail/DateRange.h"
#include "platform/controls/detail/DateTimeValue.h"

struct CREATESTRUCT;

namespace plat::detail {

class MonthCalControl : public ControlWindow {
public:
    explicit MonthCalControl(HWND hwnd);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Where the parts lie, from the font.
    struct Layout {
        int cellWidth = 0;
        int cellHeight = 0;
        RECT title{};
        RECT previous{};
        RECT next{};
        // The first cell of the weekday names; the days start a row lower.
        POINT grid{};
        RECT today{};
    };
    Layout Measure() const;
    // The first day the grid shows.
    DateTimeValue GridStart() const;
    RECT DayCell(const Layout& layout, int index) const;

    LRESULT OnCreate(const CREATESTRUCT* create);
    // Dropped down from a date and time picker, as a popup.
    bool Dropped() const;
    LRESULT OnButtonDown(POINT pt);
    LRESULT OnKeyDown(WPARAM key);
    // Selects a day the user chose, inside the range; the parent hears
    // MCN_SELCHANGE when it changed.
    void Choose(const DateTimeValue& day);
    void Select();
    void Tell(UINT code) const;
    void ShowMonth(int year, int month);

    LRESULT GetCurSel(LPARAM time) const;
    LRESULT SetCurSel(LPARAM time);
    LRESULT GetRange(LPARAM times) const;
    LRESULT SetRange(WPARAM which, LPARAM times);
    LRESULT SetToday(LPARAM time);
    LRESULT GetToday(LPARAM time) const;
    LRESULT GetMinReqRect(LPARAM rect) const;
    DateTimeValue Today() const;
    bool InRange(const DateTimeValue& day) const;
    DateTimeValue Clamped(const DateTimeValue& day) const;

    void Paint(HDC hdc) const;
    void PaintTitle(HDC hdc, const Layout& layout) const;
    void PaintDays(HDC hdc, const Layout& layout) const;

    DateTimeValue selected_;
    int shownYear_;
    int shownMonth_;
    std::optional<DateTimeValue> today_;
    DateRange range_;
};

}  // namespace plat::detail
