#pragma once
// The "SysDateTimePick32" class: the time it holds (and, with
// DTS_SHOWNONE, whether it holds one), its range and format, the field
// being edited and the digits typed into it so far, and the month
// calendar it drops down. The calendar is made at the first drop and
// kept, hidden, until the picker goes; while it shows, the picker keeps
// the focus and hands it the keys.

#include <optional>
#include <string>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/detail/DateTimeFormat.h"
#include "platform/controls/detail/DateRange.h"
#include "platform/controls/detail/DateTimeValue.h"
#include "platform/controls/detail/PressRepeat.h"

struct NMHDR;

namespace plat::detail {

class DateTimePickerControl : public ControlWindow {
public:
    explicit DateTimePickerControl(HWND hwnd);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DateTimeFormat Format() const;
    // The piece of the format under a point of the text, or -1.
    int PieceAt(const DateTimeFormat& format, POINT pt) const;
    int TextLeft() const;
    RECT CheckRect() const;
    RECT ButtonRect() const;
    // The editable piece after (before, for a negative step) `from`,
    // round the format; -1 when there is none.
    int NextField(const DateTimeFormat& format, int from, int step) const;
    int CurrentField(const DateTimeFormat& format) const;

    LRESULT OnButtonDown(POINT pt);
    LRESULT OnButtonUp();
    LRESULT OnTimer(UINT_PTR id);
    LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM lParam);
    LRESULT OnChar(WPARAM character);
    LRESULT OnFocus(bool focused);
    LRESULT OnNotify(const NMHDR* header);
    LRESULT OnGetText(WPARAM size, LPARAM buffer) const;

    // Moves to another field; digits typed so far are dropped.
    void SelectField(int piece);
    // Steps the current field by delta round its range.
    void Step(int delta);
    // Takes a field's lowest or highest value.
    void ToEnd(bool highest);
    template <typename Pick>
    void MoveField(Pick pick);
    void TypeDigit(int digit);
    // A new time from the user: kept inside the range, checked, and
    // told to the parent when it differs.
    void Change(DateTimeValue value);
    void ToggleChecked();
    void TellChange() const;
    void DropDown();
    void CloseUp();

    LRESULT GetSystemTime(LPARAM time) const;
    LRESULT SetSystemTime(WPARAM flag, LPARAM time);
    LRESULT GetRange(LPARAM times) const;
    LRESULT SetRange(WPARAM which, LPARAM times);
    LRESULT SetFormat(LPCSTR format);
    DateTimeValue Clamped(DateTimeValue value) const;
    // A piece as the user sees it: digits typed into a field so far in
    // place of its value.
    std::string PieceText(const DateTimeFormat& format, int piece) const;

    void Paint(HDC hdc) const;

    DateTimeValue value_;
    bool checked_ = true;
    DateRange range_;
    std::optional<std::string> format_;
    int field_ = -1;
    std::string typed_;
    bool focused_ = false;
    HWND calendar_;
    bool dropped_ = false;
    // The up-down buttons: which is held (+1 up, -1 down), repeating.
    int held_ = 0;
    PressRepeat repeat_{1};
};

}  // namespace plat::detail
