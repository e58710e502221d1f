/*
 * Turns progress messages into changes of a range, position, step and two colours, then paints the
 * bar from them. Position changes pass through SetPos, which clamps the value and repaints if it
 * moved. Setters hand back the previous value.
 */
#include "platform/controls/detail/ProgressControl.h"

#include <algorithm>
#include <utility>

#include "platform/controls/ProgressConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/win/HitTestCodes.h"

namespace plat::detail {

LRESULT ProgressControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PBM_SETRANGE:
        // The casts to SHORT keep the sign: a low word of 0xFFF6 means -10, not 65526.
        return SetRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
    case PBM_SETRANGE32: return SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: return GetRange(wParam != 0, lParam);
    case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
    // Added in 64 bits so that a large delta cannot overflow before SetPos clamps it.
    case PBM_DELTAPOS: return SetPos(static_cast<long long>(pos_) + static_cast<int>(wParam));
    case PBM_GETPOS: return pos_;
    case PBM_SETSTEP: return std::exchange(step_, static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt();
    case PBM_SETBARCOLOR: return SetColor(bar_, static_cast<COLORREF>(lParam));
    case PBM_SETBKCOLOR: return SetColor(background_, static_cast<COLORREF>(lParam));
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

LRESULT ProgressControl::SetRange(int low, int high) {
    const LRESULT previous = MAKELONG(static_cast<WORD>(low_), static_cast<WORD>(high_));
    low_ = low;
    high_ = high;
    // Pulls the position into the new range: 80 becomes 50 when the range shrinks to 0..50. The
    // repaint after it is still needed, as an unchanged position fills a different share.
    SetPos(pos_);
    Redraw();
    return previous;
}

LRESULT ProgressControl::GetRange(bool wantLow, LPARAM range) const {
    if (auto* out = reinterpret_cast<PBRANGE*>(range)) *out = {low_, high_};
    return wantLow ? low_ : high_;
}

LRESULT ProgressControl::SetPos(long long pos) {
    const int previous = pos_;
    // The inner max keeps the bounds ordered, as clamp requires; with high below low the position
    // becomes low.
    pos_ = static_cast<int>(std::clamp<long long>(pos, low_, std::max(low_, high_)));
    if (pos_ != previous) Redraw();
    return previous;
}

LRESULT ProgressControl::StepIt() {
    long long next = static_cast<long long>(pos_) + step_;
    const long long span = static_cast<long long>(high_) - low_;
    // Wraps past either end. In 0..100, 95 plus 10 gives 5, and 5 minus 10 gives 95, because
    // adding span makes the remainder positive. Exactly 100 does not wrap. An empty range skips
    // this and is left to the clamp.
    if (span > 0 && (next > high_ || next < low_)) next = low_ + ((next - low_) % span + span) % span;
    return SetPos(next);
}

LRESULT ProgressControl::SetColor(COLORREF& color, COLORREF value) {
    const COLORREF previous = std::exchange(color, value);
    Redraw();
    return static_cast<LRESULT>(previous);
}

void ProgressControl::Paint(HDC hdc) const {
    const CRect client = Client();
    const bool vertical = (Style() & PBS_VERTICAL) != 0;
    const CRect trough = LookPainter::ProgressTrough(client);
    const long long length = vertical ? trough.Height() : trough.Width();
    const long long span = static_cast<long long>(high_) - low_;
    LookPainter::Progress look;
    // Position 30 in 0..100 on a trough of 200 fills 60 pixels. The product is 64-bit to avoid
    // overflow, and an empty range fills nothing instead of dividing by zero.
    look.filled = span > 0 ? static_cast<int>((static_cast<long long>(pos_) - low_) * length / span) : 0;
    look.vertical = vertical;
    look.smooth = (Style() & PBS_SMOOTH) != 0;
    look.bar = bar_;
    look.background = background_;
    LookPainter::ProgressBar(hdc, client, look);
}

}  // namespace plat::detail
