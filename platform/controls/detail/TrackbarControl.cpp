/*
 * Runs a slider control: WindowProc turns messages into changes of the range, position, ticks and
 * selection, and the user's moves go to the owner as scroll messages. Painting and hit testing
 * both start from Measure, which works the geometry out afresh from the client size and style,
 * while AlongOf and PosAt convert between positions and pixels. A mouse press takes the capture
 * and becomes either a drag or repeated paging; both end in OnCaptureChanged. SetPos and SetRange
 * change state without telling the owner, so UserMove and the drag code send the notification
 * themselves.
 */
#include "platform/controls/detail/TrackbarControl.h"

#include <algorithm>
#include <utility>

#include "platform/controls/TrackbarConstants.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"

namespace plat::detail {
namespace {

// The thumb's width along the channel, and the room before its centre at
// the lowest position.
constexpr int kThumbWidth = 11;
// 11 / 2 + 2 = 7 pixels: half the thumb plus a small margin, so the thumb stays inside the control
// at either end.
constexpr int kEndRoom = kThumbWidth / 2 + 2;
constexpr int kTickGap = 2;
constexpr int kTickLength = 3;
// A channel that shows a selection is wider, to show it inside its edge.
constexpr int kChannelThickness = 4;
constexpr int kSelectionChannelThickness = 8;

}  // namespace

LRESULT TrackbarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The automatic ticks depend on the window style and the default range, so they are built once
    // here, before any range message arrives.
    case WM_CREATE: MakeAutoTicks(); return Default(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(MousePoint(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(MousePoint(lParam));
    case WM_LBUTTONUP: return OnButtonUp();
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case WM_TIMER: return OnTimer(wParam);
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_KEYUP: return OnKeyUp(wParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    // Keeps a dialog from using the arrow keys to move the focus, so that they reach OnKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE:
    case WM_SIZE: Redraw(); return 0;
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case TBM_GETPOS: return pos_;
    case TBM_GETRANGEMIN: return min_;
    case TBM_GETRANGEMAX: return max_;
    case TBM_SETPOS: return SetPos(static_cast<LONG>(lParam), wParam != 0);
    case TBM_SETRANGE:
        // Both ends travel in one lParam as signed 16-bit halves; the casts to SHORT keep negative
        // ends negative. Wider ranges need the two messages below, which change one end and keep
        // the other.
        return SetRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), wParam != 0);
    case TBM_SETRANGEMIN: return SetRange(static_cast<LONG>(lParam), max_, wParam != 0);
    case TBM_SETRANGEMAX: return SetRange(min_, static_cast<LONG>(lParam), wParam != 0);
    case TBM_SETTIC: return SetTic(static_cast<LONG>(lParam));
    case TBM_GETTIC: return GetTic(wParam);
    case TBM_GETTICPOS: return GetTicPos(wParam);
    case TBM_GETNUMTICS: return GetNumTics();
    // The caller gets a pointer into the vector itself, good only until the ticks next change. The
    // two end ticks are not in it.
    case TBM_GETPTICS: return reinterpret_cast<LRESULT>(ticks_.empty() ? nullptr : ticks_.data());
    case TBM_CLEARTICS:
        ticks_.clear();
        if (wParam) Redraw();
        return 0;
    case TBM_SETTICFREQ: return SetTicFreq(wParam);
    case TBM_SETSEL:
        return SetSel(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), wParam != 0);
    case TBM_SETSELSTART: return SetSel(static_cast<LONG>(lParam), selEnd_, wParam != 0);
    case TBM_SETSELEND: return SetSel(selStart_, static_cast<LONG>(lParam), wParam != 0);
    case TBM_GETSELSTART: return selStart_;
    case TBM_GETSELEND: return selEnd_;
    case TBM_CLEARSEL: return SetSel(0, 0, wParam != 0);
    // An explicit page size sets pageSet_, after which SetRange no longer derives the page from
    // the range. The previous size is returned.
    case TBM_SETPAGESIZE: pageSet_ = true; return std::exchange(page_, static_cast<LONG>(lParam));
    case TBM_GETPAGESIZE: return page_;
    case TBM_SETLINESIZE: return std::exchange(line_, static_cast<LONG>(lParam));
    case TBM_GETLINESIZE: return line_;
    case TBM_GETTHUMBRECT: return GetRect(lParam, true);
    case TBM_GETCHANNELRECT: return GetRect(lParam, false);
    case TBM_SETTHUMBLENGTH: return SetThumbLength(wParam);
    case TBM_GETTHUMBLENGTH: return GetThumbLength();
    // Paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

bool TrackbarControl::Vertical() const { return (Style() & TBS_VERT) != 0; }

bool TrackbarControl::ShowsTicks() const { return !(Style() & TBS_NOTICKS); }

// Works in "along" and "across" coordinates so that one calculation serves both orientations.
// Example: 200 long and 30 thick, ticks after the thumb only, length not fixed: first is 7, last
// 192, 25 pixels remain beside the ticks, the thumb is 21 long and spans 2 to 23, and the ticks
// start at 25.
TrackbarControl::Layout TrackbarControl::Measure() const {
    const CRect client = Client();
    const int length = Vertical() ? client.Height() : client.Width();
    const int thickness = Vertical() ? client.Width() : client.Height();
    const DWORD style = Style();
    const bool before = ShowsTicks() && (style & (TBS_TOP | TBS_BOTH));
    // TBS_BOTH wins over TBS_TOP; with neither style the ticks go after the thumb, that is below
    // it or to its right.
    const bool after = ShowsTicks() && (!(style & TBS_TOP) || (style & TBS_BOTH));
    const int roomBefore = before ? kTickGap + kTickLength : 0;
    const int roomAfter = after ? kTickGap + kTickLength : 0;
    const int available = std::max(thickness - roomBefore - roomAfter, 1);
    const int thumb = std::min(static_cast<int>(GetThumbLength()), available);
    Layout layout;
    layout.first = kEndRoom;
    // A control too short for both end margins gets last equal to first, so the travel is zero but
    // never negative.
    layout.last = std::max(length - 1 - kEndRoom, kEndRoom);
    layout.thumbFrom = roomBefore + (available - thumb) / 2;
    layout.thumbTo = layout.thumbFrom + thumb;
    if (before) layout.ticksBefore = layout.thumbFrom - kTickGap - kTickLength;
    if (after) layout.ticksAfter = layout.thumbTo + kTickGap;
    return layout;
}

RECT TrackbarControl::Oriented(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const {
    if (Vertical()) return {acrossFrom, alongFrom, acrossTo, alongTo};
    return {alongFrom, acrossFrom, alongTo, acrossTo};
}

int TrackbarControl::Along(POINT pt) const { return Vertical() ? pt.y : pt.x; }

// Positions outside the range are clamped, so a tick or selection end beyond it lands on the
// nearest end. An empty or reversed range puts everything at the start, which also avoids dividing
// by zero. The product is formed in 64 bits because a wide span times the travel can exceed 32.
int TrackbarControl::AlongOf(const Layout& layout, long long pos) const {
    const long long span = static_cast<long long>(max_) - min_;
    if (span <= 0) return layout.first;
    const long long offset = std::clamp<long long>(pos - min_, 0, span);
    return layout.first + static_cast<int>(offset * (layout.last - layout.first) / span);
}

// The inverse of AlongOf, rounded to the nearest position. With travel 7 to 192 and range 0 to
// 100, position 50 sits at pixel 99; back again, (92 * 100 + 92) / 185 gives 50, where plain
// truncation would give 49. The result is always within a valid range, so callers need not clamp
// it.
int TrackbarControl::PosAt(const Layout& layout, int along) const {
    const long long span = static_cast<long long>(max_) - min_;
    const int travel = layout.last - layout.first;
    if (span <= 0 || travel <= 0) return min_;
    const long long offset = std::clamp(along - layout.first, 0, travel);
    return static_cast<int>(min_ + (offset * span + travel / 2) / travel);
}

RECT TrackbarControl::ThumbRect(const Layout& layout) const {
    const int centre = AlongOf(layout, pos_);
    // The right edge is exclusive: 5 pixels before the centre, the centre and 5 after make up the
    // 11 of kThumbWidth.
    return Oriented(centre - kThumbWidth / 2, centre + kThumbWidth / 2 + 1, layout.thumbFrom, layout.thumbTo);
}

RECT TrackbarControl::ChannelRect(const Layout& layout) const {
    const int middle = (layout.thumbFrom + layout.thumbTo) / 2;
    const int thickness = (Style() & TBS_ENABLESELRANGE) ? kSelectionChannelThickness : kChannelThickness;
    return Oriented(layout.first - 2, layout.last + 3, middle - thickness / 2, middle + thickness / 2);
}

LRESULT TrackbarControl::OnButtonDown(POINT pt) {
    SetFocus(hwnd_);
    const Layout layout = Measure();
    const CRect thumb(ThumbRect(layout));
    SetCapture(hwnd_);
    // Without a visible thumb there is nothing to grab, so the press always pages.
    if (!(Style() & TBS_NOTHUMB) && thumb.PtInRect(pt)) {
        dragging_ = true;
        // Keeping the distance from the thumb's centre stops the thumb from jumping under the
        // pointer on the first move.
        grab_ = Along(pt) - AlongOf(layout, pos_);
        Redraw();
        return 0;
    }
    pageTarget_ = Along(pt);
    // The repeat starts before the first page, which is taken at once rather than after a timer
    // tick.
    repeat_.Start(hwnd_);
    PageTowardsPointer();
    return 0;
}

LRESULT TrackbarControl::OnMouseMove(POINT pt) {
    // The target follows the pointer while the button is held, so paging can continue further or
    // turn back.
    if (repeat_.Running()) pageTarget_ = Along(pt);
    if (!dragging_) return 0;
    const int pos = PosAt(Measure(), Along(pt) - grab_);
    // Several pixels can map to one position; the owner hears only about real changes.
    if (pos == pos_) return 0;
    pos_ = pos;
    Redraw();
    Scroll(TB_THUMBTRACK, pos_);
    return 0;
}

LRESULT TrackbarControl::OnButtonUp() {
    if (GetCapture() != hwnd_) return 0;
    // Giving up the capture brings WM_CAPTURECHANGED, where the press is wound up. Losing the
    // capture in some other way thus ends it through the same code.
    ReleaseCapture();
    SendNotify(NM_RELEASEDCAPTURE);
    return 0;
}

LRESULT TrackbarControl::OnCaptureChanged() {
    if (dragging_) {
        // The flag is cleared before the owner is told, so a message it sends back from its
        // handler finds the drag already over.
        dragging_ = false;
        Redraw();
        Scroll(TB_THUMBPOSITION, pos_);
        Scroll(TB_ENDTRACK);
    } else if (repeat_.Running()) {
        repeat_.Stop(hwnd_);
        Scroll(TB_ENDTRACK);
    }
    return 0;
}

LRESULT TrackbarControl::OnTimer(UINT_PTR id) {
    if (repeat_.Tick(hwnd_, id)) PageTowardsPointer();
    return 0;
}

// Pages only while the target lies outside the thumb's 11 pixels, so a held press comes to rest
// once the thumb reaches the pointer. It leaves the repeat running, and a later move of the
// pointer resumes the paging.
void TrackbarControl::PageTowardsPointer() {
    const int centre = AlongOf(Measure(), pos_);
    if (pageTarget_ < centre - kThumbWidth / 2) {
        UserMove(static_cast<long long>(pos_) - page_, TB_PAGEUP);
    } else if (pageTarget_ > centre + kThumbWidth / 2) {
        UserMove(static_cast<long long>(pos_) + page_, TB_PAGEDOWN);
    }
}

LRESULT TrackbarControl::OnKeyDown(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    // Widened to 64 bits before the step, so that a move near the limits of LONG cannot overflow
    // before SetPos clamps it.
    case VK_UP: UserMove(static_cast<long long>(pos_) - line_, TB_LINEUP); break;
    case VK_RIGHT:
    case VK_DOWN: UserMove(static_cast<long long>(pos_) + line_, TB_LINEDOWN); break;
    case VK_PRIOR: UserMove(static_cast<long long>(pos_) - page_, TB_PAGEUP); break;
    case VK_NEXT: UserMove(static_cast<long long>(pos_) + page_, TB_PAGEDOWN); break;
    case VK_HOME: UserMove(min_, TB_TOP); break;
    case VK_END: UserMove(max_, TB_BOTTOM); break;
    default: return Default(WM_KEYDOWN, key, 0);
    }
    return 0;
}

LRESULT TrackbarControl::OnKeyUp(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    // Releasing a movement key closes the series of moves its key-down messages reported, as the
    // end of the capture does for the mouse.
    case VK_END: Scroll(TB_ENDTRACK); return 0;
    default: return Default(WM_KEYUP, key, 0);
    }
}

LRESULT TrackbarControl::OnFocus(bool focused) {
    focused_ = focused;
    Redraw();
    return 0;
}

// The position is stored before the owner is told, so a TBM_GETPOS from its handler reads the new
// value. The notification goes out even when clamping left the thumb where it was.
void TrackbarControl::UserMove(long long pos, WORD code) {
    SetPos(pos, true);
    Scroll(code);
}

void TrackbarControl::Scroll(WORD code, int pos) const {
    // Only the low 16 bits of the position fit: 70000 arrives as 4464. The codes sent without a
    // position carry 0, and the owner asks with TBM_GETPOS.
    SendMessage(Owner(), Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                static_cast<LPARAM>(hwnd_.value));
}

LRESULT TrackbarControl::SetPos(long long pos, bool redraw) {
    // std::clamp needs its upper bound not to be below the lower one; the inner max ensures that
    // for a reversed range, where the position becomes min_.
    const LONG clamped = static_cast<LONG>(std::clamp<long long>(pos, min_, std::max(min_, max_)));
    if (clamped != pos_ && redraw) Redraw();
    pos_ = clamped;
    return 0;
}

LRESULT TrackbarControl::SetRange(int min, int max, bool redraw) {
    min_ = min;
    max_ = max;
    // A fifth of the range, at least 1: 0 to 100 gives 20, and 0 to 3 gives 1.
    if (!pageSet_) page_ = std::max(1, static_cast<int>((static_cast<long long>(max_) - min_) / 5));
    // Must follow the new ends, since SetPos clamps against them.
    SetPos(pos_, false);
    MakeAutoTicks();
    if (redraw) Redraw();
    return 0;
}

LRESULT TrackbarControl::SetTic(LONG pos) {
    if (pos < min_ || pos > max_) return FALSE;
    // Inserting at the lower bound keeps the ticks ascending and drops duplicates.
    const auto at = std::lower_bound(ticks_.begin(), ticks_.end(), pos);
    if (at == ticks_.end() || *at != pos) ticks_.insert(at, pos);
    Redraw();
    return TRUE;
}

LRESULT TrackbarControl::GetTic(WPARAM index) const { return index < ticks_.size() ? ticks_[index] : -1; }

LRESULT TrackbarControl::GetTicPos(WPARAM index) const {
    return index < ticks_.size() ? AlongOf(Measure(), ticks_[index]) : -1;
}

// The ticks between the ends, and the two ends.
LRESULT TrackbarControl::GetNumTics() const {
    return ShowsTicks() ? static_cast<LRESULT>(ticks_.size()) + 2 : 0;
}

LRESULT TrackbarControl::SetTicFreq(WPARAM freq) {
    // At least 1, because MakeAutoTicks would never finish with a step of 0.
    freq_ = std::max(1, static_cast<int>(freq));
    MakeAutoTicks();
    Redraw();
    return 0;
}

// Without TBS_AUTOTICKS the ticks set by hand are kept; with it the whole list is rebuilt. Range 0
// to 10 with frequency 3 gives 3, 6 and 9; frequency 5 gives only 5, as the upper end is not
// stored. The 64-bit counter cannot wrap when the range ends near the largest LONG.
void TrackbarControl::MakeAutoTicks() {
    if (!(Style() & TBS_AUTOTICKS)) return;
    ticks_.clear();
    for (long long tick = static_cast<long long>(min_) + freq_; tick < max_; tick += freq_) {
        ticks_.push_back(static_cast<LONG>(tick));
    }
}

// Both ends are clamped to the range, so clearing the selection with 0 and 0 on a range of 10 to
// 20 stores 10 and 10.
LRESULT TrackbarControl::SetSel(LONG start, LONG end, bool redraw) {
    selStart_ = std::clamp(start, min_, std::max(min_, max_));
    selEnd_ = std::clamp(end, min_, std::max(min_, max_));
    if (redraw) Redraw();
    return 0;
}

LRESULT TrackbarControl::GetRect(LPARAM rect, bool thumb) const {
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out) return 0;
    const Layout layout = Measure();
    *out = thumb ? ThumbRect(layout) : ChannelRect(layout);
    return 0;
}

LRESULT TrackbarControl::SetThumbLength(WPARAM length) {
    if (Style() & TBS_FIXEDLENGTH) thumbLength_ = static_cast<int>(length);
    Redraw();
    return 0;
}

// Unless fixed, the thumb spans the room the ticks leave, less a margin.
LRESULT TrackbarControl::GetThumbLength() const {
    if ((Style() & TBS_FIXEDLENGTH) && thumbLength_ > 0) return thumbLength_;
    const CRect client = Client();
    const int thickness = Vertical() ? client.Width() : client.Height();
    const DWORD style = Style();
    int ticks = 0;
    if (ShowsTicks()) ticks = (style & TBS_BOTH) ? 2 : 1;
    // With a thickness of 30 and one row of ticks this is 30 - 5 - 4 = 21. The floor of 6 can
    // exceed the room in a very thin control, so Measure caps the length again.
    return std::max(thickness - ticks * (kTickGap + kTickLength) - 4, 6);
}

void TrackbarControl::Paint(HDC hdc) const {
    const CRect client = Client();
    FillRect(hdc, &client, ParentColors(hdc, WM_CTLCOLORSTATIC));
    const Layout layout = Measure();
    const RECT channel = ChannelRect(layout);
    RECT selection{};
    // The rectangle stays all zero when selection is off or its ends are reversed. Otherwise the
    // exclusive far edge gets one more pixel, so equal ends still cover one.
    if ((Style() & TBS_ENABLESELRANGE) && selEnd_ >= selStart_) {
        selection = Oriented(AlongOf(layout, selStart_), AlongOf(layout, selEnd_) + 1, Vertical() ? channel.left : channel.top,
                             Vertical() ? channel.right : channel.bottom);
    }
    LookPainter::SliderChannel(hdc, channel, selection);
    if (ShowsTicks()) {
        // The end ticks are added to a copy, leaving out of ticks_ what GetTic and GetNumTics
        // treat as separate.
        std::vector<LONG> ticks = ticks_;
        ticks.push_back(min_);
        ticks.push_back(max_);
        for (const LONG tick : ticks) {
            const int along = AlongOf(layout, tick);
            for (const int across : {layout.ticksBefore, layout.ticksAfter}) {
                // Measure leaves -1 for a side without ticks.
                if (across >= 0) LookPainter::SliderTick(hdc, Oriented(along, along + 1, across, across + kTickLength));
            }
        }
    }
    const DWORD style = Style();
    if (!(style & TBS_NOTHUMB)) {
        using Direction = LookPainter::Direction;
        // The thumb points to the left or up only for TBS_TOP alone, matching the side on which
        // Measure puts the ticks.
        const bool towardsStart = (style & TBS_TOP) && !(style & TBS_BOTH);
        const Direction direction = Vertical() ? (towardsStart ? Direction::Left : Direction::Right)
                                               : (towardsStart ? Direction::Up : Direction::Down);
        UINT state = dragging_ ? LookPainter::kPushed : LookPainter::kNormal;
        if (!Enabled()) state |= LookPainter::kDisabled;
        LookPainter::SliderThumb(hdc, ThumbRect(layout), !(style & TBS_BOTH), direction, state);
    }
    if (focused_ && ShowsFocusRect()) LookPainter::FocusRect(hdc, client);
}

}  // namespace plat::detail
