/*
 * Draws each thread's caret by inverting pixels, so drawing and erasing are the same operation and
 * drawn_ tells which one comes next. Create starts a thread timer whose Blink inverts the caret
 * while hideCount_ is 0. Show, Hide and MoveTo keep the picture in step with the count and
 * position, and ReportPlace passes changes of place to the backend.
 */
#include "platform/win/detail/Caret.h"

#include <atomic>

#include "platform/base/CRect.h"
#include "platform/gdi/BlitApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/Backend.h"
#include "platform/win/PaintApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/detail/VisibleRegion.h"

namespace plat::detail {
namespace {

constexpr UINT kDefaultBlinkTime = 530;
std::atomic<UINT> g_caretBlinkTime{kDefaultBlinkTime};
// The stand-in for a grey caret, as CreateCaret takes it.
constexpr DWORD kGreyCaret = 1;

}  // namespace

Caret& Caret::Current() {
    thread_local Caret caret;
    return caret;
}

UINT Caret::BlinkTime() { return g_caretBlinkTime; }

void Caret::SetBlinkTime(UINT ms) { g_caretBlinkTime = ms; }

void Caret::WindowDestroyed(HWND hwnd) {
    Caret& caret = Current();
    // Forgets without inverting, as there is no need to erase pixels in a window that is going
    // away.
    if (caret.hwnd_ == hwnd) caret.Forget();
}

void Caret::WindowPlaced() {
    Caret& caret = Current();
    if (caret.hwnd_) caret.ReportPlace();
}

bool Caret::Create(HWND hwnd, HBITMAP bitmap, SIZE size) {
    if (!IsWindow(hwnd)) return false;
    Destroy();
    BITMAP info{};
    // Handle values 0 and 1 mean a solid and a grey caret and keep the given size; a real bitmap
    // brings its own.
    if (bitmap.value > kGreyCaret && GetObject(bitmap, sizeof(info), &info)) {
        size = {info.bmWidth, info.bmHeight};
    }
    hwnd_ = hwnd;
    bitmap_ = bitmap;
    size_ = size;
    pos_ = POINT{};
    // A new caret starts hidden, so one Show is needed before it appears.
    hideCount_ = 1;
    timer_ = SetTimer(HWND(), 0, BlinkTime(), &Caret::Blink);
    ReportPlace();
    return true;
}

bool Caret::Destroy() {
    if (!hwnd_) return false;
    if (drawn_) Invert();
    Forget();
    return true;
}

void Caret::Forget() {
    // The timer is stopped first, because the reset below clears its id.
    if (timer_) KillTimer(HWND(), timer_);
    *this = Caret();
}

bool Caret::Show(HWND hwnd) {
    if (!Owns(hwnd) || hideCount_ == 0) return false;
    // Hides add up: after two of them the count goes 2, 1, 0, and only the second Show draws.
    if (--hideCount_ == 0 && !drawn_) Invert();
    return true;
}

bool Caret::Hide(HWND hwnd) {
    if (!Owns(hwnd)) return false;
    if (hideCount_++ == 0 && drawn_) Invert();
    return true;
}

bool Caret::MoveTo(POINT pt) {
    if (!hwnd_) return false;
    // Erased before pos_ changes, since Invert works at the current position.
    if (drawn_) Invert();
    pos_ = pt;
    if (hideCount_ == 0) Invert();
    ReportPlace();
    return true;
}

bool Caret::Position(POINT& pt) const {
    if (!hwnd_) return false;
    pt = pos_;
    return true;
}

void Caret::ReportPlace() {
    HWND topLevel;
    CRect rect;
    auto& table = WindowTable::Instance();
    const bool placed = table.Read(hwnd_, false, [&](const WindowObject& window) {
        const WindowObject* root = VisibleRegion::Root(table, window);
        if (!root) return false;
        topLevel = root->hwnd;
        // A caret at (10, 20) in a client area at (4, 30) on the surface is reported at (14, 50).
        rect = CRect(pos_, size_) + CRect(VisibleRegion::ClientOnSurface(table, window)).TopLeft();
        return true;
    });
    if (!placed || (topLevel == reportedTopLevel_ && rect == CRect(reportedRect_))) return;
    reportedTopLevel_ = topLevel;
    reportedRect_ = rect;
    Backend::Current()->CaretMoved(topLevel, rect);
}

void Caret::Blink(HWND, UINT, UINT_PTR, DWORD) {
    Caret& caret = Current();
    if (caret.hwnd_ && caret.hideCount_ == 0) caret.Invert();
}

void Caret::Invert() {
    drawn_ = !drawn_;
    const HDC hdc = GetDC(hwnd_);
    if (!hdc) return;
    if (bitmap_.value > kGreyCaret) {
        const HDC picture = CreateCompatibleDC(hdc);
        const HGDIOBJ old = SelectObject(picture, bitmap_);
        // SRCINVERT combines by exclusive or, so the same blit a second time restores the pixels.
        BitBlt(hdc, pos_.x, pos_.y, size_.cx, size_.cy, picture, 0, 0, SRCINVERT);
        SelectObject(picture, old);
        DeleteDC(picture);
    } else {
        PatBlt(hdc, pos_.x, pos_.y, size_.cx, size_.cy, DSTINVERT);
    }
    ReleaseDC(hwnd_, hdc);
}

}  // namespace plat::detail
