#pragma once
// The "msctls_trackbar32" class. The thumb is dragged (TB_THUMBTRACK on
// each move, TB_THUMBPOSITION at the release), a press beside it pages
// towards the pointer and repeats while held, and the arrows, the page
// keys, Home and End move it by a line, a page or to an end. With
// TBS_AUTOTICKS the ticks fall every TBM_SETTICFREQ positions; ticks set
// by TBM_SETTIC replace them.

#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/detail/PressRepeat.h"

namespace plat::detail {

class TrackbarControl : public ControlWindow {
public:
    explicit TrackbarControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Where the parts lie, along the channel and across it.
    struct Layout {
        // The thumb's centre runs from `first` (the lowest position) to
        // `last` along the control.
        int first = 0;
        int last = 0;
        int thumbFrom = 0;  // across
        int thumbTo = 0;
        int ticksBefore = -1;  // across, where the ticks start; -1 none
        int ticksAfter = -1;
    };

    bool Vertical() const;
    Layout Measure() const;
    // A rectangle from coordinates along and across the control.
    RECT Oriented(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const;
    int Along(POINT pt) const;
    int AlongOf(const Layout& layout, long long pos) const;
    int PosAt(const Layout& layout, int along) const;
    RECT ThumbRect(const Layout& layout) const;
    RECT ChannelRect(const Layout& layout) const;

    LRESULT OnButtonDown(POINT pt);
    LRESULT OnMouseMove(POINT pt);
    LRESULT OnButtonUp();
    // The press is over: its last notifications.
    LRESULT OnCaptureChanged();
    LRESULT OnTimer(UINT_PTR id);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnKeyUp(WPARAM key);
    LRESULT OnFocus(bool focused);
    // One page towards the pointer of a press beside the thumb.
    void PageTowardsPointer();
    // Moves the thumb as the user does and tells the parent.
    void UserMove(long long pos, WORD code);
    void Scroll(WORD code, int pos = 0) const;

    LRESULT SetPos(long long pos, bool redraw);
    LRESULT SetRange(int min, int max, bool redraw);
    LRESULT SetTic(LONG pos);
    LRESULT GetTic(WPARAM index) const;
    LRESULT GetTicPos(WPARAM index) const;
    LRESULT GetNumTics() const;
    LRESULT SetTicFreq(WPARAM freq);
    LRESULT SetSel(LONG start, LONG end, bool redraw);
    LRESULT GetRect(LPARAM rect, bool thumb) const;
    LRESULT SetThumbLength(WPARAM length);
    LRESULT GetThumbLength() const;
    // The auto ticks for the range and frequency.
    void MakeAutoTicks();
    bool ShowsTicks() const;

    void Paint(HDC hdc) const;

    LONG min_ = 0;
    LONG max_ = 100;
    LONG pos_ = 0;
    LONG line_ = 1;
    LONG page_ = 20;
    bool pageSet_ = false;
    LONG freq_ = 1;
    // The ticks between the ends, ascending.
    std::vector<LONG> ticks_;
    LONG selStart_ = 0;
    LONG selEnd_ = 0;
    int thumbLength_ = 0;
    bool focused_ = false;
    bool dragging_ = false;
    // Where in the thumb the drag took it, from its centre.
    int grab_ = 0;
    // Where a press beside the thumb pages towards, along the control.
    int pageTarget_ = 0;
    PressRepeat repeat_{1};
};

}  // namespace plat::detail
