/*
 * Runs a pair of arrow buttons that steps a number within a range and can show it in a buddy
 * window. Mouse presses, repeat timer ticks and arrow keys all end up in Step, which asks the
 * owner first, then moves the position, rewrites the buddy's text and sends a scroll message. The
 * sign of held_ is shared by input and painting: 1 for up, -1 for down, 0 for idle. To catch arrow
 * keys typed in the buddy, the control replaces the buddy's window procedure and keeps the old one
 * in a process-wide table under a lock.
 */
#include "platform/controls/detail/UpDownControl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/gdi/LookPainter.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProjectLock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// "1,234,567", or without separators.
std::string Decimal(int value, bool separators) {
    // Widening comes before the absolute value because the lowest int has no positive counterpart
    // in int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (separators) {
        // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567
        // at index 4 and 1,234,567 at index 1. Three digits start at index 0 and get no comma.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// The number a buddy's text shows, separators and a "0x" allowed.
bool ParseNumber(std::string text, int base, int& value) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    if (text.empty()) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, base);
    // The whole text must be used up, so "12a" fails, and so does "0x10" in base 10, where parsing
    // stops at the x. Parsing in a wider type lets values beyond int be seen and refused.
    if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// A buddy whose procedure an up-down control stands in front of: the
// control (none once it is gone) and the procedure the buddy had.
struct UpDownBuddy {
    HWND upDown;
    WNDPROC previous = nullptr;
};

// The table is keyed by the buddy's handle value, since BuddyProc is given only that window and
// must find the control from it.
struct UpDownBuddies {
    Mutex lock;
    std::unordered_map<DWORD, UpDownBuddy> hooks;
};

UpDownBuddies& AllUpDownBuddies() {
    static UpDownBuddies buddies;
    return buddies;
}

bool IsArrowKey(WPARAM key) { return key == VK_UP || key == VK_DOWN; }

}  // namespace

LRESULT UpDownControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: return OnDestroy();
    case WM_KEYDOWN:
    case WM_KEYUP:
        if ((Style() & UDS_ARROWKEYS) && IsArrowKey(wParam)) return OnArrowKey(message, wParam, lParam);
        return Default(message, wParam, lParam);
    case WM_GETDLGCODE: return (Style() & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(MousePoint(lParam));
    case WM_LBUTTONUP: return OnButtonUp();
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case WM_TIMER: return OnTimer(wParam);
    case WM_ENABLE: Redraw(); return 0;
    // The low word holds the upper end and the high word the lower. The casts to SHORT keep the
    // sign, so a word of 0xFFFF means -1.
    case UDM_SETRANGE: return SetRange(static_cast<SHORT>(HIWORD(lParam)), static_cast<SHORT>(LOWORD(lParam)));
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_));
    case UDM_SETRANGE32: return SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = lower_;
        if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = upper_;
        return 0;
    case UDM_SETPOS: return SetPos(static_cast<SHORT>(LOWORD(lParam)));
    case UDM_SETPOS32: return SetPos(static_cast<int>(lParam));
    case UDM_GETPOS: {
        bool error = false;
        const int pos = GetPos(&error);
        // Only the low 16 bits of the position fit here; the high word is 1 when the buddy's text
        // gave no valid position.
        return MAKELONG(static_cast<WORD>(pos), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool error = false;
        const int pos = GetPos(&error);
        if (auto* out = reinterpret_cast<BOOL*>(lParam)) *out = error;
        return pos;
    }
    case UDM_SETBUDDY: return SetBuddy(HWND(static_cast<DWORD>(wParam)));
    case UDM_GETBUDDY: return static_cast<LRESULT>(buddy_.value);
    case UDM_SETACCEL: return SetAccel(wParam, lParam);
    case UDM_GETACCEL: return GetAccel(wParam, lParam);
    case UDM_SETBASE: return SetBase(wParam);
    case UDM_GETBASE: return base_;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

LRESULT UpDownControl::BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDownBuddy hook;
    {
        UpDownBuddies& all = AllUpDownBuddies();
        std::lock_guard guard(all.lock);
        const auto found = all.hooks.find(buddy.value);
        if (found == all.hooks.end()) return DefWindowProc(buddy, message, wParam, lParam);
        // The entry is copied so that the lock is released before any handler runs, as a handler
        // may come back to SetBuddy, which takes the same lock.
        hook = found->second;
        // This is the last message a window gets, so its entry goes now; the copy still lets the
        // old procedure handle it.
        if (message == WM_NCDESTROY) all.hooks.erase(found);
    }
    auto* upDown = hook.upDown ? reinterpret_cast<UpDownControl*>(GetWindowLongPtr(hook.upDown, kControlStateOffset)) : nullptr;
    if (upDown && (message == WM_KEYDOWN || message == WM_KEYUP) && IsArrowKey(wParam)) {
        return upDown->OnArrowKey(message, wParam, lParam);
    }
    return CallWindowProc(hook.previous, buddy, message, wParam, lParam);
}

bool UpDownControl::Horizontal() const { return (Style() & UDS_HORZ) != 0; }

RECT UpDownControl::UpHalf() const {
    const CRect client = Client();
    // Up is the right half when horizontal. Both halves use the same rounded-down middle, so they
    // meet without a gap: a width of 17 gives 8 columns to down and 9 to up.
    if (Horizontal()) return {client.left + client.Width() / 2, client.top, client.right, client.bottom};
    return {client.left, client.top, client.right, client.top + client.Height() / 2};
}

RECT UpDownControl::DownHalf() const {
    const CRect client = Client();
    if (Horizontal()) return {client.left, client.top, client.left + client.Width() / 2, client.bottom};
    return {client.left, client.top + client.Height() / 2, client.right, client.bottom};
}

LRESULT UpDownControl::OnCreate() {
    if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(hwnd_, GW_HWNDPREV));
    return 0;
}

LRESULT UpDownControl::OnDestroy() {
    // Without this the buddy's entry would go on naming a window that no longer exists.
    UnhookBuddy();
    return 0;
}

LRESULT UpDownControl::OnButtonDown(POINT pt) {
    if (!Enabled()) return 0;
    const RECT up = UpHalf();
    held_ = CRect(up).PtInRect(pt) ? 1 : -1;
    // Capture and timer are set up before the first step, because that step calls the owner. If
    // the owner takes the capture in its handler, OnCaptureChanged can then end the hold properly.
    SetCapture(hwnd_);
    repeat_.Start(hwnd_);
    Redraw();
    StepHeld();
    return 0;
}

LRESULT UpDownControl::OnButtonUp() {
    // Releasing the capture brings WM_CAPTURECHANGED, which does the actual ending, so a normal
    // release and a lost capture take the same path. A hold begun by key has no capture and is not
    // ended here.
    if (held_ && GetCapture() == hwnd_) ReleaseCapture();
    return 0;
}

LRESULT UpDownControl::OnCaptureChanged() {
    // An idle control leaves here, so the owner gets SB_ENDSCROLL once for each hold.
    if (!held_) return 0;
    held_ = 0;
    repeat_.Stop(hwnd_);
    Redraw();
    Scroll(SB_ENDSCROLL);
    return 0;
}

LRESULT UpDownControl::OnTimer(UINT_PTR id) {
    if (repeat_.Tick(hwnd_, id) && held_) StepHeld();
    return 0;
}

// A key held repeats its key-downs (bit 30 set); the time since the first
// speeds the steps up as a held arrow button does. Letting go ends the
// scrolling.
LRESULT UpDownControl::OnArrowKey(UINT message, WPARAM key, LPARAM lParam) {
    if (message == WM_KEYUP) {
        if (!held_) return 0;
        held_ = 0;
        Redraw();
        Scroll(SB_ENDSCROLL);
        return 0;
    }
    if (!Enabled()) return 0;
    // The clock also restarts when nothing is held, even if the key counts as repeating, so a hold
    // is timed from the first key-down this control acted on.
    if (!(lParam & (LPARAM{1} << 30)) || !held_) keyDownAt_ = GetTickCount();
    held_ = key == VK_UP ? 1 : -1;
    Redraw();
    Step(held_, GetTickCount() - keyDownAt_);
    return 0;
}

void UpDownControl::StepHeld() { Step(held_, repeat_.Held()); }

void UpDownControl::Step(int direction, DWORD heldMs) {
    const DWORD heldSeconds = heldMs / 1000;
    UINT increment = 1;
    // The last entry whose time has come wins, so the list works as intended when sorted by rising
    // nSec. With {0,1}, {2,5}, {5,20} and 3500 ms held, heldSeconds is 3 and the increment is 5.
    // If no entry applies it stays 1.
    for (const UDACCEL& accel : accels_) {
        if (accel.nSec <= heldSeconds) increment = accel.nInc;
    }
    // The up arrow goes towards the upper end, whichever way round the range is.
    NMUPDOWN step;
    // Reading the position here also takes over a valid number typed into the buddy, so the step
    // starts from what the user sees.
    step.iPos = GetPos(nullptr);
    step.iDelta = direction * static_cast<int>(increment) * (upper_ >= lower_ ? 1 : -1);
    // A nonzero answer refuses the step before the position, text or owner is touched.
    if (SendNotify(step, UDN_DELTAPOS) != 0) return;
    const long long low = std::min(lower_, upper_);
    const long long high = std::max(lower_, upper_);
    long long next = static_cast<long long>(pos_) + step.iDelta;
    // Wrapping jumps to the opposite end and does not carry the excess over: in 0 to 10, 9 plus 5
    // gives 0, not 4. Without UDS_WRAP the clamp below gives 10.
    if ((Style() & UDS_WRAP) && (next < low || next > high)) next = next < low ? high : low;
    const int pos = Clamped(next);
    // A step against the end of the range changes nothing, so neither the text nor a scroll
    // message follows.
    if (pos == pos_) return;
    pos_ = pos;
    ShowInBuddy();
    Scroll(SB_THUMBPOSITION);
}

void UpDownControl::Scroll(int code) const {
    // The position travels in 16 bits, so 70000 arrives as 4464; owners with larger ranges need
    // UDM_GETPOS32. The handle in lParam tells which control scrolled.
    SendMessage(Owner(), Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos_)),
                static_cast<LPARAM>(hwnd_.value));
}

LRESULT UpDownControl::SetRange(int lower, int upper) {
    // The ends are kept as given, even with lower above upper, because Step takes its direction
    // from their order. The position is pulled into the new range without rewriting the buddy's
    // text.
    lower_ = lower;
    upper_ = upper;
    pos_ = Clamped(pos_);
    return 0;
}

LRESULT UpDownControl::SetPos(int pos) {
    // The value returned is the stored position, without reading what the buddy shows at the
    // moment.
    const int previous = pos_;
    pos_ = Clamped(pos);
    ShowInBuddy();
    return previous;
}

int UpDownControl::GetPos(bool* error) {
    // With no number to read from a buddy, the stored position is the answer and error is left
    // untouched, so callers set it to false beforehand.
    if (!(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return pos_;
    int shown = 0;
    const std::string text = [this] {
        // The extra character makes room for the terminating null; the second resize cuts the
        // string to what was really copied.
        std::string buffer(static_cast<std::size_t>(GetWindowTextLength(buddy_)) + 1, '\0');
        buffer.resize(static_cast<std::size_t>(GetWindowText(buddy_, buffer.data(), static_cast<int>(buffer.size()))));
        return buffer;
    }();
    // A number outside the range counts as an error too. With 0 to 100 and "250" in the buddy, the
    // last good position is returned and kept.
    const bool ok = ParseNumber(text, base_, shown) && shown == Clamped(shown);
    if (ok) pos_ = shown;
    if (error) *error = !ok;
    return pos_;
}

LRESULT UpDownControl::SetBuddy(HWND buddy) {
    const HWND previous = buddy_;
    // Unhooking looks the buddy up through buddy_, so it has to come before the new handle is
    // stored, and hooking after. A null buddy simply detaches, as the later steps then do nothing.
    UnhookBuddy();
    buddy_ = buddy;
    HookBuddy();
    Align();
    ShowInBuddy();
    return static_cast<LRESULT>(previous.value);
}

LRESULT UpDownControl::SetAccel(WPARAM count, LPARAM accels) {
    const auto* in = reinterpret_cast<const UDACCEL*>(accels);
    // An empty list is refused, leaving the present steps in force.
    if (!in || count == 0) return FALSE;
    accels_.assign(in, in + count);
    return TRUE;
}

LRESULT UpDownControl::GetAccel(WPARAM count, LPARAM accels) const {
    if (auto* out = reinterpret_cast<UDACCEL*>(accels)) {
        // At most count entries are copied, but the full number is returned, so a caller can pass
        // a null pointer to learn the size it needs.
        std::copy_n(accels_.begin(), std::min<std::size_t>(count, accels_.size()), out);
    }
    return static_cast<LRESULT>(accels_.size());
}

LRESULT UpDownControl::SetBase(WPARAM base) {
    // Zero can stand for refusal because it is never a base in use.
    if (base != 10 && base != 16) return 0;
    const int previous = base_;
    base_ = static_cast<int>(base);
    ShowInBuddy();
    return previous;
}

void UpDownControl::HookBuddy() {
    if (!(Style() & UDS_ARROWKEYS) || !IsWindow(buddy_)) return;
    UpDownBuddies& all = AllUpDownBuddies();
    // The lock is held until the old procedure is stored, since a message may reach BuddyProc as
    // soon as it is installed, and it needs that value.
    std::lock_guard guard(all.lock);
    auto [hook, added] = all.hooks.try_emplace(buddy_.value);
    hook->second.upDown = hwnd_;
    // An entry already there means BuddyProc is still in the buddy's chain, so only the control is
    // replaced. Installing it again could record BuddyProc as its own predecessor and make it call
    // itself without end.
    if (!added) return;
    hook->second.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UpDownControl::BuddyProc)));
}

// The buddy gets its procedure back unless another was put in front of
// ours since; then ours only passes its messages on.
void UpDownControl::UnhookBuddy() {
    UpDownBuddies& all = AllUpDownBuddies();
    std::lock_guard guard(all.lock);
    const auto found = all.hooks.find(buddy_.value);
    // Another control may have taken over this buddy since; its hook must stay.
    if (found == all.hooks.end() || found->second.upDown != hwnd_) return;
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy_, GWLP_WNDPROC));
    if (current != &UpDownControl::BuddyProc) {
        // The entry itself stays, because BuddyProc still needs the old procedure to pass messages
        // on. It goes at the buddy's WM_NCDESTROY, or is taken up again by a later HookBuddy.
        found->second.upDown = HWND();
        return;
    }
    SetWindowLongPtr(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
    all.hooks.erase(found);
}

void UpDownControl::Align() const {
    const DWORD style = Style();
    if (!buddy_ || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    const HWND parent = GetParent(hwnd_);
    RECT buddy{};
    GetWindowRect(buddy_, &buddy);
    // Window rectangles are in screen coordinates, while SetWindowPos places a child relative to
    // its parent. The rectangle is converted as two points, its top left and bottom right corners.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&buddy), 2);
    RECT self{};
    GetWindowRect(hwnd_, &self);
    const int width = self.right - self.left;
    const int height = buddy.bottom - buddy.top;
    // The control takes its width out of the buddy's, so together they fill the buddy's former
    // space. A buddy from 10 to 110 and a control 16 wide, aligned right, give a buddy 84 wide at
    // 10 and the control at 94; aligned left, the control sits at 10 and the buddy at 26.
    const int buddyWidth = buddy.right - buddy.left - width;
    const int left = (style & UDS_ALIGNRIGHT) ? buddy.right - width : buddy.left;
    const int buddyLeft = (style & UDS_ALIGNRIGHT) ? buddy.left : buddy.left + width;
    SetWindowPos(buddy_, HWND(), buddyLeft, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd_, HWND(), left, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpDownControl::ShowInBuddy() const {
    if (!(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
    std::string text;
    if (base_ == 16) {
        char hex[16];
        // At least four digits are shown, so 255 reads 0x00FF. The longest result, eight digits
        // with prefix and null, takes 11 of the 16 characters.
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(pos_));
        text = hex;
    } else {
        text = Decimal(pos_, !(Style() & UDS_NOTHOUSANDS));
    }
    SetWindowText(buddy_, text.c_str());
}

int UpDownControl::Clamped(long long pos) const {
    // The ends are ordered first because std::clamp requires low not above high, and the range may
    // be reversed. Taking a long long lets callers pass sums beyond int; the result always fits.
    return static_cast<int>(std::clamp<long long>(pos, std::min(lower_, upper_), std::max(lower_, upper_)));
}

void UpDownControl::Paint(HDC hdc) const {
    using Direction = LookPainter::Direction;
    const UINT disabled = Enabled() ? 0u : UINT{LookPainter::kDisabled};
    const UINT pushed = LookPainter::kPushed;
    LookPainter::ArrowButton(hdc, UpHalf(), Horizontal() ? Direction::Right : Direction::Up,
                             (held_ > 0 ? pushed : 0u) | disabled);
    LookPainter::ArrowButton(hdc, DownHalf(), Horizontal() ? Direction::Left : Direction::Down,
                             (held_ < 0 ? pushed : 0u) | disabled);
}

}  // namespace plat::detail
