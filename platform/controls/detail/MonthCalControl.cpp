/*
 * Keeps one selected day and, apart from it, the month on display, so the arrow buttons can browse
 * without changing the selection. Clicks and keys go through Choose, which clamps the day to the
 * range, brings its month into view and notifies the parent; the MCM_ setters change the same
 * state silently. Painting, hit testing and the minimum size all take their rectangles from
 * Measure, so what is drawn and what reacts to a click agree. The 42 days are not stored: they are
 * counted from GridStart whenever they are needed.
 */
#include "platform/controls/detail/MonthCalControl.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls/MonthCalConstants.h"
#include "platform/core/CTime.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {
namespace {

constexpr int kCalendarMargin = 4;
// Six weeks of seven days: a 31-day month that begins on a Saturday needs 6 + 31 = 37 cells, more
// than five rows hold.
constexpr int kDaysShown = 42;
// Today's frame.
constexpr COLORREF kTodayColor = RGB(255, 0, 0);
// Sunday comes first, matching GridStart, which puts a Sunday in column 0.
constexpr const char* kWeekdayNames[] = {"日", "一", "二", "三", "四", "五", "六"};

// The rectangle is taken by value because DrawText wants a pointer it may write through.
void CellText(HDC hdc, const std::string& text, RECT rect, COLORREF color) {
    SetTextColor(hdc, color);
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// "2024/3/15", as the foot shows today.
std::string ShortDate(const DateTimeValue& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", day.year, day.month, day.day);
    return text;
}

}  // namespace

MonthCalControl::MonthCalControl(HWND hwnd) : ControlWindow(hwnd) {
    selected_ = Today();
    shownYear_ = selected_.year;
    shownMonth_ = selected_.month;
}

LRESULT MonthCalControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_GETCURSEL: return GetCurSel(lParam);
    case MCM_SETCURSEL: return SetCurSel(lParam);
    case MCM_GETRANGE: return GetRange(lParam);
    case MCM_SETRANGE: return SetRange(wParam, lParam);
    case MCM_GETTODAY: return GetToday(lParam);
    case MCM_SETTODAY: return SetToday(lParam);
    case MCM_GETMINREQRECT: return GetMinReqRect(lParam);
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    // A click on a dropped calendar must not activate its popup, or the window with the picker
    // would lose the activation.
    case WM_MOUSEACTIVATE: return Dropped() ? MA_NOACTIVATE : Default(message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnButtonDown(MousePoint(lParam));
    case WM_KEYDOWN: return OnKeyDown(wParam);
    // Inside a dialog this keeps the arrow keys here; otherwise the dialog would use them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    // Paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// Computed afresh at each call, so a new font takes effect without any cache to reset. With cells
// of 24 by 20 the width is 7 * 24 + 8 = 176, the title is 28 high, the buttons are 20 square, the
// grid starts at (4, 30) and the foot spans 174 to 194.
MonthCalControl::Layout MonthCalControl::Measure() const {
    Layout layout;
    const TEXTMETRIC metrics = FontMetrics();
    layout.cellWidth = std::max(TextExtent("30").cx, TextExtent(kWeekdayNames[0]).cx) + 8;
    layout.cellHeight = metrics.tmHeight + 4;
    const int width = 7 * layout.cellWidth + 2 * kCalendarMargin;
    const int titleHeight = layout.cellHeight + 8;
    layout.title = {0, 0, width, titleHeight};
    const int button = titleHeight - 8;
    layout.previous = {kCalendarMargin, 4, kCalendarMargin + button, 4 + button};
    layout.next = {width - kCalendarMargin - button, 4, width - kCalendarMargin, 4 + button};
    layout.grid = {kCalendarMargin, titleHeight + 2};
    // Seven rows are the weekday names and six weeks; the extra 2 is the gap under the names,
    // which DayCell adds as well. Both must change together.
    const int daysBottom = layout.grid.y + 7 * layout.cellHeight + 2;
    layout.today = {kCalendarMargin, daysBottom + 2, width - kCalendarMargin, daysBottom + 2 + layout.cellHeight};
    return layout;
}

// Steps back from the 1st by its weekday. March 2024 begins on a Friday, so 5 days back gives 25
// February; a month that begins on a Sunday starts with its own first day.
DateTimeValue MonthCalControl::GridStart() const {
    const DateTimeValue first{shownYear_, shownMonth_, 1};
    return first.PlusDays(-first.DayOfWeek());
}

// Index runs row by row from 0 to 41. With cells of 24 by 20 and the grid at (4, 30), index 10 is
// column 3 of week 1, at left 76 and top 72.
RECT MonthCalControl::DayCell(const Layout& layout, int index) const {
    const int left = layout.grid.x + (index % 7) * layout.cellWidth;
    const int top = layout.grid.y + layout.cellHeight + 2 + (index / 7) * layout.cellHeight;
    return {left, top, left + layout.cellWidth, top + layout.cellHeight};
}

// A calendar dropped from a picker tells the picker, which made it, not
// the picker's top-level window that owns it.
LRESULT MonthCalControl::OnCreate(const CREATESTRUCT* create) {
    if (create && create->hwndParent) SetOwner(create->hwndParent);
    return 0;
}

bool MonthCalControl::Dropped() const { return (Style() & WS_POPUP) != 0; }

LRESULT MonthCalControl::OnButtonDown(POINT pt) {
    // A dropped calendar leaves the focus with its picker, which hands it the keys.
    if (!Dropped()) SetFocus(hwnd_);
    const Layout layout = Measure();
    if (CRect(layout.previous).PtInRect(pt) || CRect(layout.next).PtInRect(pt)) {
        // Counting from day 1 avoids a day the neighbouring month lacks, and the year carries over
        // at December and January. The selection stays as it is and the parent hears nothing.
        const DateTimeValue shown = DateTimeValue{shownYear_, shownMonth_, 1}.PlusMonths(CRect(layout.next).PtInRect(pt) ? 1 : -1);
        ShowMonth(shown.year, shown.month);
        return 0;
    }
    // The foot reacts only while it is shown. Choose clamps, so when today lies outside the range
    // the nearest end is selected.
    if (!(Style() & MCS_NOTODAY) && CRect(layout.today).PtInRect(pt)) {
        Choose(Today());
        Select();
        return 0;
    }
    for (int index = 0; index < kDaysShown; ++index) {
        const RECT cell = DayCell(layout, index);
        if (!CRect(cell).PtInRect(pt)) continue;
        const DateTimeValue day = GridStart().PlusDays(index);
        // A day outside the range is ignored here instead of being clamped. A grey day of a
        // neighbouring month is accepted, and Choose then turns the calendar to that month.
        // MCN_SELCHANGE, if the day changed, goes out before MCN_SELECT.
        if (InRange(day)) {
            Choose(day);
            Select();
        }
        break;
    }
    return 0;
}

// Movement starts from the selected day, not from the month on display, so a key pressed after
// browsing returns to the selection's surroundings. Return reports the present selection without
// changing it.
LRESULT MonthCalControl::OnKeyDown(WPARAM key) {
    const DateTimeValue day = selected_.Date();
    switch (key) {
    case VK_LEFT: Choose(day.PlusDays(-1)); break;
    case VK_RIGHT: Choose(day.PlusDays(1)); break;
    case VK_UP: Choose(day.PlusDays(-7)); break;
    case VK_DOWN: Choose(day.PlusDays(7)); break;
    case VK_PRIOR: Choose(day.PlusMonths(-1)); break;
    case VK_NEXT: Choose(day.PlusMonths(1)); break;
    case VK_HOME: Choose({day.year, day.month, 1}); break;
    case VK_END: Choose({day.year, day.month, DateTimeValue::DaysInMonth(day.year, day.month)}); break;
    case VK_RETURN: Select(); break;
    default: return Default(WM_KEYDOWN, key, 0);
    }
    return 0;
}

void MonthCalControl::Choose(const DateTimeValue& day) {
    const DateTimeValue chosen = Clamped(day);
    // Comes before the equality test so that choosing the day already selected still brings its
    // month back into view after browsing, without a notification.
    ShowMonth(chosen.year, chosen.month);
    if (chosen == selected_.Date()) return;
    // Must precede Tell, which reads the day to report from selected_.
    selected_ = chosen;
    Redraw();
    Tell(MCN_SELCHANGE);
}

void MonthCalControl::Select() { Tell(MCN_SELECT); }

void MonthCalControl::Tell(UINT code) const {
    NMSELCHANGE change;
    // One day is selected at a time, so both ends of the reported span are the same.
    change.stSelStart = change.stSelEnd = selected_.ToSystemTime();
    SendNotify(change, code);
}

void MonthCalControl::ShowMonth(int year, int month) {
    // A year outside the supported span leaves the month on display unchanged, which stops the
    // arrow buttons at either end.
    if (year < DateTimeValue::kFirstYear || year > DateTimeValue::kLastYear) return;
    if (year == shownYear_ && month == shownMonth_) return;
    shownYear_ = year;
    shownMonth_ = month;
    Redraw();
}

LRESULT MonthCalControl::GetCurSel(LPARAM time) const {
    auto* out = reinterpret_cast<SYSTEMTIME*>(time);
    if (!out) return FALSE;
    *out = selected_.ToSystemTime();
    return TRUE;
}

// Unlike Choose, this refuses a day outside the range instead of clamping it, and sends no
// notification. The selection is untouched on failure.
LRESULT MonthCalControl::SetCurSel(LPARAM time) {
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(time);
    if (!in || !DateTimeValue::IsValid(*in)) return FALSE;
    const DateTimeValue day = DateTimeValue::From(*in).Date();
    if (!InRange(day)) return FALSE;
    selected_ = day;
    ShowMonth(day.year, day.month);
    // Needed even after ShowMonth, which does not repaint when the month stays the same.
    Redraw();
    return TRUE;
}

LRESULT MonthCalControl::GetRange(LPARAM times) const {
    return range_.Get(times);
}

LRESULT MonthCalControl::SetRange(WPARAM which, LPARAM times) {
    if (!range_.Set(which, times, true)) return FALSE;
    // The old selection may lie outside the new range, so it is moved to the nearest end; this too
    // happens without a notification.
    selected_ = Clamped(selected_);
    ShowMonth(selected_.year, selected_.month);
    Redraw();
    return TRUE;
}

// A null or invalid time is no error: it drops the day set earlier, and Today goes back to the
// clock.
LRESULT MonthCalControl::SetToday(LPARAM time) {
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(time);
    if (in && DateTimeValue::IsValid(*in)) {
        today_ = DateTimeValue::From(*in).Date();
    } else {
        today_.reset();
    }
    Redraw();
    return 0;
}

LRESULT MonthCalControl::GetToday(LPARAM time) const {
    auto* out = reinterpret_cast<SYSTEMTIME*>(time);
    if (!out) return FALSE;
    *out = Today().ToSystemTime();
    return TRUE;
}

LRESULT MonthCalControl::GetMinReqRect(LPARAM rect) const {
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out) return FALSE;
    const Layout layout = Measure();
    // Without the foot the height ends where the foot would begin. In the example at Measure that
    // gives 174 + 4 = 178 instead of 194 + 4 = 198.
    const int bottom = (Style() & MCS_NOTODAY) ? layout.today.top : layout.today.bottom;
    *out = {0, 0, layout.title.right, bottom + kCalendarMargin};
    return TRUE;
}

DateTimeValue MonthCalControl::Today() const {
    if (today_) return *today_;
    // Read at each call, so the mark for today moves at the first repaint after midnight.
    const CTime now = CTime::GetCurrentTime();
    return {now.GetYear(), now.GetMonth(), now.GetDay()};
}

// A missing end leaves that side open, and both ends themselves belong to the range.
bool MonthCalControl::InRange(const DateTimeValue& day) const {
    const auto& min = range_.Min();
    const auto& max = range_.Max();
    return (!min || day.Date() >= *min) && (!max || day.Date() <= *max);
}

DateTimeValue MonthCalControl::Clamped(const DateTimeValue& day) const {
    const auto& min = range_.Min();
    const auto& max = range_.Max();
    if (min && day.Date() < *min) return *min;
    if (max && day.Date() > *max) return *max;
    return day.Date();
}

void MonthCalControl::Paint(HDC hdc) const {
    const CRect client = Client();
    FillSolidRect(hdc, &client, GetSysColor(COLOR_WINDOW));
    // Keeps the text from painting its own background over the title band and the highlighted day.
    SetBkMode(hdc, TRANSPARENT);
    const Layout layout = Measure();
    PaintTitle(hdc, layout);
    PaintDays(hdc, layout);
    if (Style() & MCS_NOTODAY) return;
    const DateTimeValue today = Today();
    RECT foot = layout.today;
    const std::string text = "今天: " + ShortDate(today);
    SetTextColor(hdc, GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &foot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MonthCalControl::PaintTitle(HDC hdc, const Layout& layout) const {
    FillSolidRect(hdc, &layout.title, GetSysColor(COLOR_ACTIVECAPTION));
    char title[32];
    std::snprintf(title, sizeof title, "%d年%d月", shownYear_, shownMonth_);
    CellText(hdc, title, layout.title, GetSysColor(COLOR_CAPTIONTEXT));
    const UINT state = Enabled() ? LookPainter::kNormal : LookPainter::kDisabled;
    // Drawn after the band, since the buttons lie on top of it.
    LookPainter::ArrowButton(hdc, layout.previous, LookPainter::Direction::Left, state);
    LookPainter::ArrowButton(hdc, layout.next, LookPainter::Direction::Right, state);
    for (int column = 0; column < 7; ++column) {
        const int left = layout.grid.x + column * layout.cellWidth;
        CellText(hdc, kWeekdayNames[column], {left, layout.grid.y, left + layout.cellWidth, layout.grid.y + layout.cellHeight},
                 GetSysColor(COLOR_ACTIVECAPTION));
    }
    // One pixel high, inside the gap of 2 between the names and the first week, so no day cell
    // covers it.
    const RECT line{layout.grid.x, layout.grid.y + layout.cellHeight, layout.grid.x + 7 * layout.cellWidth,
                    layout.grid.y + layout.cellHeight + 1};
    FillSolidRect(hdc, &line, GetSysColor(COLOR_GRAYTEXT));
}

void MonthCalControl::PaintDays(HDC hdc, const Layout& layout) const {
    const DateTimeValue start = GridStart();
    const DateTimeValue today = Today();
    for (int index = 0; index < kDaysShown; ++index) {
        const DateTimeValue day = start.PlusDays(index);
        const RECT cell = DayCell(layout, index);
        COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        if (day.month != shownMonth_ || !InRange(day) || !Enabled()) ink = GetSysColor(COLOR_GRAYTEXT);
        // Tested after the grey cases so that the highlight colours win, even for a selected day
        // of another month or in a disabled control.
        if (day == selected_.Date()) {
            FillSolidRect(hdc, &cell, GetSysColor(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        // The frame follows the fill, or the highlight would cover it when today is also selected.
        if (day == today && !(Style() & MCS_NOTODAYCIRCLE)) {
            const HBRUSH frame = CreateSolidBrush(kTodayColor);
            FrameRect(hdc, &cell, frame);
            DeleteObject(frame);
        }
        CellText(hdc, std::to_string(day.day), cell, ink);
    }
}

}  // namespace plat::detail
