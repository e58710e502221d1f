/*
 * Runs a date and time picker as one window that draws the pieces of its format side by side and
 * edits one field at a time. Stepping, typing and picking a day in the drop-down calendar all end
 * in Change, which clamps the new time to the range, stores it, checks the box and tells the
 * parent if anything differs. Messages that set the time or the range write the value directly and
 * send no notification. The digits typed so far are kept apart from the value and shown in its
 * place until the field is complete or another is selected.
 */
#include "platform/controls/detail/DateTimePickerControl.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/DateTimeConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/core/CTime.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

using Field = DateTimeFormat::Field;

constexpr int kPickerMargin = 2;
constexpr int kCheckGap = 4;
constexpr const char* kShortDateFormat = "yyyy/M/d";
constexpr const char* kLongDateFormat = "yyyy'年'M'月'd'日'";
constexpr const char* kTimeFormat = "H:mm:ss";

// Both ends are included, so a field has high - low + 1 values.
struct FieldRange {
    int low;
    int high;
};

// The day's range depends on the month in value: 1 to 29 for February 2024. Hour12 spans 0 to 23
// like Hour24, so stepping up from 11 in the morning goes on to noon and the AM/PM text follows.
FieldRange RangeOf(Field field, const DateTimeValue& value) {
    switch (field) {
    case Field::Year: return {DateTimeValue::kFirstYear, DateTimeValue::kLastYear};
    case Field::Month: return {1, 12};
    case Field::Day: return {1, DateTimeValue::DaysInMonth(value.year, value.month)};
    case Field::Hour12:
    case Field::Hour24: return {0, 23};
    case Field::Minute:
    case Field::Second: return {0, 59};
    case Field::AmPm: return {0, 1};
    default: return {0, 0};
    }
}

int ValueOf(Field field, const DateTimeValue& value) {
    switch (field) {
    case Field::Year: return value.year;
    case Field::Month: return value.month;
    case Field::Day: return value.day;
    case Field::Hour12:
    case Field::Hour24: return value.hour;
    case Field::Minute: return value.minute;
    case Field::Second: return value.second;
    case Field::AmPm: return value.hour / 12;
    default: return 0;
    }
}

// The time with one field changed, its day kept inside its month.
DateTimeValue WithField(Field field, DateTimeValue value, int number) {
    switch (field) {
    case Field::Year: value.year = number; break;
    case Field::Month: value.month = number; break;
    case Field::Day: value.day = number; break;
    case Field::Hour12:
    case Field::Hour24: value.hour = number; break;
    case Field::Minute: value.minute = number; break;
    case Field::Second: value.second = number; break;
    // Moves the hour to the other half of the day and keeps its place there: 15 with number 0
    // becomes 3, and 3 with number 1 becomes 15.
    case Field::AmPm: value.hour = value.hour % 12 + 12 * number; break;
    default: break;
    }
    // A new month or year may be too short for the old day: 31 January moved to February 2023
    // becomes the 28th.
    value.day = std::min(value.day, DateTimeValue::DaysInMonth(value.year, value.month));
    return value;
}

// Two pieces are typed: the year, four.
std::size_t DigitsOf(Field field) { return field == Field::Year ? 4 : 2; }

DateTimeValue Now() {
    const CTime now = CTime::GetCurrentTime();
    return {now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond()};
}

}  // namespace

DateTimePickerControl::DateTimePickerControl(HWND hwnd) : ControlWindow(hwnd), value_(Now()) {}

LRESULT DateTimePickerControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case DTM_GETSYSTEMTIME: return GetSystemTime(lParam);
    case DTM_SETSYSTEMTIME: return SetSystemTime(wParam, lParam);
    case DTM_GETRANGE: return GetRange(lParam);
    case DTM_SETRANGE: return SetRange(wParam, lParam);
    case DTM_SETFORMAT: return SetFormat(reinterpret_cast<LPCSTR>(lParam));
    // The calendar window outlives a close, merely hidden, so dropped_ and not the handle decides
    // whether there is one to report.
    case DTM_GETMONTHCAL: return dropped_ ? static_cast<LRESULT>(calendar_.value) : 0;
    case WM_GETTEXT: return OnGetText(wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Format().Text(value_).size());
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(MousePoint(lParam));
    case WM_LBUTTONUP: return OnButtonUp();
    case WM_CAPTURECHANGED:
        // Losing the capture ends a held arrow, whether OnButtonUp released it or another window
        // took it; otherwise the repeat timer would go on stepping.
        held_ = 0;
        repeat_.Stop(hwnd_);
        Redraw();
        return 0;
    case WM_TIMER: return OnTimer(wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(message, wParam, lParam);
    case WM_CHAR: return OnChar(wParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    case WM_NOTIFY: return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    // Asks a dialog to leave the arrow keys and characters to the picker, which needs them to
    // move, step and type.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY:
        // DropDown creates the calendar once and CloseUp just hides it, so this is where it goes
        // away.
        if (calendar_) DestroyWindow(calendar_);
        return 0;
    case WM_ENABLE:
    case WM_SIZE: Redraw(); return 0;
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// Parsed anew on each call, so a changed style shows at once. A format that was set wins over the
// style. Piece indexes mean something only within the format they were found in.
DateTimeFormat DateTimePickerControl::Format() const {
    if (format_) return DateTimeFormat(*format_);
    const DWORD style = Style();
    // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so all its bits are
    // compared; a test for non-zero would take an up-down date picker for a time picker.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return DateTimeFormat(kTimeFormat);
    return DateTimeFormat((style & DTS_LONGDATEFORMAT) ? kLongDateFormat : kShortDateFormat);
}

int DateTimePickerControl::TextLeft() const {
    return kPickerMargin + ((Style() & DTS_SHOWNONE) ? LookPainter::kMarkBoxSize + kCheckGap : 0);
}

RECT DateTimePickerControl::CheckRect() const {
    const int top = (Client().Height() - LookPainter::kMarkBoxSize) / 2;
    return {kPickerMargin, top, kPickerMargin + LookPainter::kMarkBoxSize, top + LookPainter::kMarkBoxSize};
}

RECT DateTimePickerControl::ButtonRect() const {
    const CRect client = Client();
    return {client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom};
}

// Walks the pieces from TextLeft with the same texts and widths as Paint, so a click lands on what
// is drawn there. The right edge belongs to the next piece; -1 means the point is on none.
int DateTimePickerControl::PieceAt(const DateTimeFormat& format, POINT pt) const {
    int left = TextLeft();
    for (int piece = 0; piece < static_cast<int>(format.Pieces().size()); ++piece) {
        const int right = left + TextExtent(PieceText(format, piece)).cx;
        if (pt.x >= left && pt.x < right) return piece;
        left = right;
    }
    return -1;
}

// Looks for an editable piece in direction step, wrapping around at both ends. The doubled modulo
// keeps the index from going negative: from 0 with step -1 and 5 pieces gives 4. The last round
// comes back to from itself, so a lone editable field finds itself; a format without one, or an
// empty one, gives -1.
int DateTimePickerControl::NextField(const DateTimeFormat& format, int from, int step) const {
    const int count = static_cast<int>(format.Pieces().size());
    for (int i = 1; i <= count; ++i) {
        const int piece = ((from + step * i) % count + count) % count;
        if (DateTimeFormat::Editable(format.Pieces()[piece])) return piece;
    }
    return -1;
}

// field_ may be -1 after SetFormat, or point at a literal or past the end once the style changes
// the format; the first editable piece then stands in.
int DateTimePickerControl::CurrentField(const DateTimeFormat& format) const {
    const int count = static_cast<int>(format.Pieces().size());
    if (field_ >= 0 && field_ < count && DateTimeFormat::Editable(format.Pieces()[field_])) return field_;
    return NextField(format, -1, 1);
}

LRESULT DateTimePickerControl::OnButtonDown(POINT pt) {
    SetFocus(hwnd_);
    const RECT check = CheckRect();
    if ((Style() & DTS_SHOWNONE) && CRect(check).PtInRect(pt)) {
        ToggleChecked();
        return 0;
    }
    const RECT button = ButtonRect();
    if (CRect(button).PtInRect(pt)) {
        if (!(Style() & DTS_UPDOWN)) {
            dropped_ ? CloseUp() : DropDown();
            return 0;
        }
        // The sign is the step itself: the upper half of the button counts up, the lower half
        // down. OnTimer repeats it while it is not 0.
        held_ = pt.y < (button.top + button.bottom) / 2 ? 1 : -1;
        SetCapture(hwnd_);
        repeat_.Start(hwnd_);
        // The first step comes with the press; the timer brings the later ones.
        Step(held_);
        return 0;
    }
    const DateTimeFormat format = Format();
    const int piece = PieceAt(format, pt);
    if (piece >= 0 && DateTimeFormat::Editable(format.Pieces()[piece])) SelectField(piece);
    return 0;
}

LRESULT DateTimePickerControl::OnButtonUp() {
    // Releasing the capture sends WM_CAPTURECHANGED, which clears held_ and stops the timer, so
    // nothing else is needed here.
    if (held_ && GetCapture() == hwnd_) ReleaseCapture();
    return 0;
}

LRESULT DateTimePickerControl::OnTimer(UINT_PTR id) {
    if (repeat_.Tick(hwnd_, id) && held_) Step(held_);
    return 0;
}

// While the calendar is dropped it gets the keys, apart from those that close it or take its day.
// Otherwise left and right move between fields, up and down step the current one, and Home and End
// go to the ends of its range.
LRESULT DateTimePickerControl::OnKeyDown(UINT message, WPARAM key, LPARAM lParam) {
    const bool alt = message == WM_SYSKEYDOWN;
    if (dropped_) {
        if (key == VK_ESCAPE || key == VK_F4 || (alt && key == VK_UP)) {
            CloseUp();
        } else if (key == VK_RETURN) {
            SYSTEMTIME chosen;
            SendMessage(calendar_, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
            CloseUp();
            // Starting from the current value keeps the time of day; only the date comes from the
            // calendar.
            DateTimeValue value = value_;
            value.year = chosen.wYear;
            value.month = chosen.wMonth;
            value.day = chosen.wDay;
            Change(value);
        } else {
            // The focus stays with the picker while the calendar is down, so the calendar sees
            // keys only when they are passed on.
            SendMessage(calendar_, WM_KEYDOWN, key, lParam);
        }
        return 0;
    }
    if (key == VK_F4 || (alt && key == VK_DOWN)) {
        DropDown();
        return 0;
    }
    if (alt) return Default(message, key, lParam);
    const DateTimeFormat format = Format();
    switch (key) {
    case VK_LEFT: SelectField(NextField(format, CurrentField(format), -1)); break;
    case VK_RIGHT: SelectField(NextField(format, CurrentField(format), 1)); break;
    case VK_UP: Step(1); break;
    case VK_DOWN: Step(-1); break;
    case VK_HOME: ToEnd(false); break;
    case VK_END: ToEnd(true); break;
    case VK_SPACE:
        if (Style() & DTS_SHOWNONE) ToggleChecked();
        break;
    default: return Default(message, key, lParam);
    }
    return 0;
}

LRESULT DateTimePickerControl::OnChar(WPARAM character) {
    if (character >= '0' && character <= '9') TypeDigit(static_cast<int>(character - '0'));
    return 0;
}

LRESULT DateTimePickerControl::OnFocus(bool focused) {
    focused_ = focused;
    typed_.clear();
    // The calendar must not stay open once the picker, which feeds it keys, has lost the focus.
    if (!focused) CloseUp();
    Redraw();
    return 0;
}

LRESULT DateTimePickerControl::OnNotify(const NMHDR* header) {
    if (!header || header->hwndFrom != calendar_ || header->code != MCN_SELECT) return 0;
    const SYSTEMTIME& chosen = reinterpret_cast<const NMSELCHANGE*>(header)->stSelStart;
    // As with Enter, only the date is replaced. The parent hears DTN_CLOSEUP first and then, if
    // the value differs, DTN_DATETIMECHANGE.
    DateTimeValue value = value_;
    value.year = chosen.wYear;
    value.month = chosen.wMonth;
    value.day = chosen.wDay;
    CloseUp();
    Change(value);
    return 0;
}

LRESULT DateTimePickerControl::OnGetText(WPARAM size, LPARAM buffer) const {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    const std::string text = Format().Text(value_);
    // size counts the closing zero: a buffer of 5 for "2024/3/9" gets "2024", and 4 is returned.
    const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

void DateTimePickerControl::SelectField(int piece) {
    typed_.clear();
    // A piece of -1, from a format with nothing to edit, leaves the field as it was.
    if (piece >= 0) field_ = piece;
    Redraw();
}

// Sets the focused field to what pick(range, value) chooses.
template <typename Pick>
void DateTimePickerControl::MoveField(Pick pick) {
    const DateTimeFormat format = Format();
    const int piece = CurrentField(format);
    if (piece < 0) return;
    typed_.clear();
    const Field field = format.Pieces()[piece].field;
    Change(WithField(field, value_, pick(RangeOf(field, value_), ValueOf(field, value_))));
}

void DateTimePickerControl::Step(int delta) {
    MoveField([delta](const FieldRange& range, int value) {
        const int span = range.high - range.low + 1;
        // Wraps inside the field and carries nothing to its neighbours: month 12 stepped up gives
        // (12 - 1 + 1) % 12 = 0, so month 1 of the same year. Adding span before the second modulo
        // handles steps below the low end: month 1 stepped down gives 11, so month 12.
        return range.low + ((value - range.low + delta) % span + span) % span;
    });
}

void DateTimePickerControl::ToEnd(bool highest) {
    MoveField([highest](const FieldRange& range, int) { return highest ? range.high : range.low; });
}

// Digits fill the field as they come; it is complete, and the next field
// takes over, when it holds all its digits or no further digit could fit.
void DateTimePickerControl::TypeDigit(int digit) {
    const DateTimeFormat format = Format();
    const int piece = CurrentField(format);
    if (piece < 0) return;
    const Field field = format.Pieces()[piece].field;
    // The AM/PM field takes no digits; it changes by stepping or by Home and End.
    if (field == Field::AmPm) return;
    // CurrentField may have fallen back to the first field; storing it keeps the next digit in the
    // same place.
    field_ = piece;
    typed_ += static_cast<char>('0' + digit);
    int number = std::stoi(typed_);
    bool complete = typed_.size() >= DigitsOf(field);
    if (field == Field::Year) {
        // A year is stored only when all four digits are there, so "202" on the way to 2024 never
        // reaches the value. Four digits below the first year are dropped, and the old year shows
        // again.
        if (complete && number >= DateTimeValue::kFirstYear) Change(WithField(field, value_, number));
    } else {
        // The 12-hour field takes 1 to 12 and keeps the half of the day.
        const FieldRange range = field == Field::Hour12 ? FieldRange{1, 12} : RangeOf(field, value_);
        // A digit that makes the number too large starts the field over: in a month field, 1 and
        // then 5 would be 15, so the field becomes 5.
        if (number > range.high) {
            typed_ = std::string(1, static_cast<char>('0' + digit));
            number = digit;
        }
        // A lone 0 in a month or day field is below the range; it stays as typed text and waits
        // for a second digit.
        if (number >= range.low && number <= range.high) {
            // 12 counts as 0 within its half: 12 is stored as 0 in the morning and as 12 in the
            // afternoon, and 5 in the afternoon as 17.
            const int stored = field == Field::Hour12 ? number % 12 + (value_.hour >= 12 ? 12 : 0) : number;
            Change(WithField(field, value_, stored));
        }
        // Ten times the number is the least a further digit could make. Month 4 would give 40,
        // over 12, so it is complete; month 1 could still become 10, so it waits.
        complete = typed_.size() >= DigitsOf(field) || number * 10 > range.high;
    }
    if (!complete) {
        Redraw();
        return;
    }
    const int next = NextField(format, piece, 1);
    // NextField wraps around, but typing doesn't: after the last field the selection stays there,
    // with the typed digits cleared.
    SelectField(next > piece ? next : piece);
}

void DateTimePickerControl::Change(DateTimeValue value) {
    value = Clamped(value);
    // An unchecked picker counts as changed even when the time is the same, because storing a
    // value checks it again.
    const bool differs = !checked_ || value != value_;
    value_ = value;
    checked_ = true;
    Redraw();
    if (differs) TellChange();
}

void DateTimePickerControl::ToggleChecked() {
    // The value stays as it is while unchecked, so checking the box again brings the same time
    // back.
    checked_ = !checked_;
    Redraw();
    TellChange();
}

void DateTimePickerControl::TellChange() const {
    NMDATETIMECHANGE change;
    change.dwFlags = checked_ ? GDT_VALID : GDT_NONE;
    // The time is filled in even with GDT_NONE, so the parent has to look at dwFlags first.
    change.st = value_.ToSystemTime();
    SendNotify(change, DTN_DATETIMECHANGE);
}

void DateTimePickerControl::DropDown() {
    if (dropped_ || (Style() & DTS_UPDOWN)) return;
    SendNotify(DTN_DROPDOWN);
    if (!calendar_) {
        calendar_ = CreateWindowEx(0, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, hwnd_, HMENU(),
                                   HINSTANCE(), nullptr);
        if (!calendar_) return;
    }
    // Font, range and date are handed over at each drop, since the calendar is reused and they may
    // have changed since the last one.
    SendMessage(calendar_, WM_SETFONT, static_cast<WPARAM>(Font().value), FALSE);
    SYSTEMTIME range[2];
    // GetRange writes only the ends that are set, and the flags it returns tell the calendar which
    // of the two entries hold a time.
    const WPARAM ends = static_cast<WPARAM>(GetRange(reinterpret_cast<LPARAM>(range)));
    SendMessage(calendar_, MCM_SETRANGE, ends, reinterpret_cast<LPARAM>(range));
    const SYSTEMTIME shown = value_.ToSystemTime();
    SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    RECT need{};
    SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // The calendar's border takes a pixel on each side.
    const int width = need.right + 2;
    const int height = need.bottom + 2;
    RECT self{};
    GetWindowRect(hwnd_, &self);
    // With DTS_RIGHTALIGN the right edges line up: a picker ending at 500 and a calendar 180 wide
    // put its left at 320.
    const int left = (Style() & DTS_RIGHTALIGN) ? self.right - width : self.left;
    // SWP_NOACTIVATE leaves the focus with the picker; if it moved to the calendar, OnFocus would
    // close the calendar at once.
    SetWindowPos(calendar_, HWND(), left, self.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    dropped_ = true;
    Redraw();
}

void DateTimePickerControl::CloseUp() {
    if (!dropped_) return;
    // Cleared before the window is hidden and the parent told, so a nested call during either
    // returns at the first line.
    dropped_ = false;
    ShowWindow(calendar_, SW_HIDE);
    Redraw();
    SendNotify(DTN_CLOSEUP);
}

LRESULT DateTimePickerControl::GetSystemTime(LPARAM time) const {
    auto* out = reinterpret_cast<SYSTEMTIME*>(time);
    if (!out) return GDT_ERROR;
    // Without DTS_SHOWNONE there is always a time to give. For GDT_NONE the caller's structure is
    // left unwritten.
    if ((Style() & DTS_SHOWNONE) && !checked_) return GDT_NONE;
    *out = value_.ToSystemTime();
    return GDT_VALID;
}

LRESULT DateTimePickerControl::SetSystemTime(WPARAM flag, LPARAM time) {
    if (static_cast<LRESULT>(flag) == GDT_NONE) {
        // Only a picker with a check box can be set to no time.
        if (!(Style() & DTS_SHOWNONE)) return FALSE;
        checked_ = false;
        Redraw();
        return TRUE;
    }
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(time);
    if (static_cast<LRESULT>(flag) != GDT_VALID || !in || !DateTimeValue::IsValid(*in)) return FALSE;
    const DateTimeValue value = DateTimeValue::From(*in);
    // A time outside the range leaves the picker as it was.
    if (Clamped(value) != value) return TRUE;
    value_ = value;
    checked_ = true;
    typed_.clear();
    Redraw();
    return TRUE;
}

LRESULT DateTimePickerControl::GetRange(LPARAM times) const {
    return range_.Get(times);
}

LRESULT DateTimePickerControl::SetRange(WPARAM which, LPARAM times) {
    if (!range_.Set(which, times, false)) return FALSE;
    // A value outside the new range moves to the nearest end without a notification.
    value_ = Clamped(value_);
    Redraw();
    return TRUE;
}

LRESULT DateTimePickerControl::SetFormat(LPCSTR format) {
    format_.reset();
    if (format) format_ = format;
    // The index belonged to the pieces of the old format, so editing starts again at the first
    // editable field.
    field_ = -1;
    typed_.clear();
    Redraw();
    return TRUE;
}

// The range holds whole days: a time on its first or last day is inside.
DateTimeValue DateTimePickerControl::Clamped(DateTimeValue value) const {
    value.day = std::min(value.day, DateTimeValue::DaysInMonth(value.year, value.month));
    // Takes only the date from the end of the range and keeps the time of day: with a minimum of
    // 10 March, 9 March 15:30 becomes 10 March 15:30.
    const auto onDay = [&value](const DateTimeValue& day) {
        DateTimeValue moved = value;
        moved.year = day.year;
        moved.month = day.month;
        moved.day = day.day;
        return moved;
    };
    const auto& min = range_.Min();
    const auto& max = range_.Max();
    if (min && value.Date() < min->Date()) return onDay(*min);
    if (max && value.Date() > max->Date()) return onDay(*max);
    return value;
}

std::string DateTimePickerControl::PieceText(const DateTimeFormat& format, int piece) const {
    // Unfinished digits stand in for the current field's text. PieceAt and Paint both come through
    // here, so the pieces after it shift alike in both.
    if (!typed_.empty() && piece == CurrentField(format)) return typed_;
    return DateTimeFormat::Text(format.Pieces()[piece], value_);
}

void DateTimePickerControl::Paint(HDC hdc) const {
    const CRect client = Client();
    const bool enabled = Enabled();
    const DWORD style = Style();
    FillSolidRect(hdc, &client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    const UINT disabled = enabled ? 0u : UINT{LookPainter::kDisabled};
    if (style & DTS_SHOWNONE) {
        LookPainter::CheckBox(hdc, CheckRect(), (checked_ ? UINT{LookPainter::kChecked} : 0u) | disabled);
    }
    const bool greyed = !enabled || !checked_;
    const DateTimeFormat format = Format();
    // The highlight shows only when the picker has the focus and holds a time; -1 matches no
    // piece.
    const int current = focused_ && checked_ ? CurrentField(format) : -1;
    SetBkMode(hdc, TRANSPARENT);
    int left = TextLeft();
    for (int piece = 0; piece < static_cast<int>(format.Pieces().size()); ++piece) {
        const std::string text = PieceText(format, piece);
        // Each box is as wide as its text and the next starts at its right edge, the layout
        // PieceAt relies on.
        RECT box{left, client.top, left + TextExtent(text).cx, client.bottom};
        COLORREF ink = GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        if (piece == current) {
            FillSolidRect(hdc, &box, GetSysColor(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(hdc, ink);
        DrawText(hdc, text.data(), static_cast<int>(text.size()), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        left = box.right;
    }
    const RECT button = ButtonRect();
    if (style & DTS_UPDOWN) {
        // The same middle line divides the button in OnButtonDown, so the half drawn as pushed is
        // the one that was pressed.
        const int middle = (button.top + button.bottom) / 2;
        LookPainter::ArrowButton(hdc, {button.left, button.top, button.right, middle}, LookPainter::Direction::Up,
                                 (held_ > 0 ? UINT{LookPainter::kPushed} : 0u) | disabled);
        LookPainter::ArrowButton(hdc, {button.left, middle, button.right, button.bottom}, LookPainter::Direction::Down,
                                 (held_ < 0 ? UINT{LookPainter::kPushed} : 0u) | disabled);
    } else {
        LookPainter::ArrowButton(hdc, button, LookPainter::Direction::Down, (dropped_ ? UINT{LookPainter::kPushed} : 0u) | disabled);
    }
}

}  // namespace plat::detail
