/*
 * Plays a strip of square pictures as an animation. Opening cuts a bitmap resource into an image
 * list, playing sets the span of frames and starts a timer, and each tick moves the current frame
 * on and asks for a repaint, which draws just that frame. Playing is refused until a strip has
 * been opened, and opening another stops the old animation first.
 */
#include "platform/controls/detail/AnimateControl.h"

#include "platform/controls/AnimateConstants.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMs = 100;

// The colour that Open masks out. The old bitmap goes back into the DC before it is deleted, so
// the strip is no longer selected when it is added to the image list.
COLORREF TopLeftPixel(HBITMAP bitmap) {
    const HDC dc = CreateCompatibleDC(HDC());
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

}  // namespace

// The window is gone: its timer with it, and nobody to tell.
AnimateControl::~AnimateControl() {
    if (frames_) ImageList_Destroy(frames_);
}

LRESULT AnimateControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case ACM_OPEN: return Open(reinterpret_cast<LPCSTR>(lParam));
    case ACM_PLAY: return Play(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
    case ACM_STOP: return Stop();
    case ACM_ISPLAYING: return playing_;
    case WM_TIMER: return OnTimer(wParam);
    case WM_NCHITTEST: return HTTRANSPARENT;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

LRESULT AnimateControl::Open(LPCSTR name) {
    Close();
    Redraw();
    if (!name) return TRUE;
    // Clip files cannot be played: only bitmap resources.
    if (!IS_INTRESOURCE(name)) return FALSE;
    // The program has one module of resources, whatever instance is named.
    const HBITMAP strip = ImageResources::MakeBitmap(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    BITMAP info;
    // A frame is as wide as the strip is high, so a strip narrower than that holds no whole frame.
    // One of 160 by 16 gives ten frames.
    if (!strip || !GetObject(strip, sizeof info, &info) || info.bmHeight <= 0 || info.bmWidth < info.bmHeight) {
        if (strip) DeleteObject(strip);
        return FALSE;
    }
    side_ = info.bmHeight;
    const bool transparent = (Style() & ACS_TRANSPARENT) != 0;
    frames_ = ImageList_Create(side_, side_, transparent ? ILC_COLOR24 | ILC_MASK : ILC_COLOR24, 0, 4);
    if (transparent) {
        ImageList_AddMasked(frames_, strip, TopLeftPixel(strip));
    } else {
        ImageList_Add(frames_, strip, HBITMAP());
    }
    count_ = ImageList_GetImageCount(frames_);
    // The image list holds its own copy of the pixels.
    DeleteObject(strip);
    if (!(Style() & ACS_CENTER)) {
        SetWindowPos(hwnd_, HWND(), 0, 0, side_, side_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Style() & ACS_AUTOPLAY) Play(-1, 0, 0xFFFF);
    return TRUE;
}

void AnimateControl::Close() {
    if (playing_) Stop();
    if (frames_) ImageList_Destroy(frames_);
    frames_ = HIMAGELIST();
    side_ = count_ = frame_ = 0;
}

LRESULT AnimateControl::Play(int repeat, int from, int to) {
    if (!frames_) return FALSE;
    // 0xFFFF stands for the last frame: 9 when there are ten.
    if (to == 0xFFFF) to = count_ - 1;
    if (from < 0 || from > to || to >= count_) return FALSE;
    frame_ = from;
    Redraw();
    if (from == to || repeat == 0) return TRUE;
    from_ = from;
    to_ = to;
    // Counts the passes left after the current one: 3 becomes 2, and -1 repeats without end.
    repeat_ = repeat < 0 ? -1 : repeat - 1;
    // A Play during playback takes the new span without a second ACN_START.
    if (!playing_) {
        playing_ = true;
        Notify(ACN_START);
    }
    SetTimer(hwnd_, kFrameTimer, kFrameMs, nullptr);
    return TRUE;
}

LRESULT AnimateControl::Stop() {
    if (!playing_) return TRUE;
    // Cleared before the parent is told, so a Stop sent from its ACN_STOP handler returns at once.
    playing_ = false;
    KillTimer(hwnd_, kFrameTimer);
    Notify(ACN_STOP);
    return TRUE;
}

LRESULT AnimateControl::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer || !playing_) return 0;
    // With frames 2 to 4 and two passes, the ticks show 3, 4, 2, 3, 4; the next one stops, leaving
    // 4 on view.
    if (frame_ < to_) {
        ++frame_;
    } else if (repeat_ != 0) {
        if (repeat_ > 0) --repeat_;
        frame_ = from_;
    } else {
        Stop();
        return 0;
    }
    Redraw();
    return 0;
}

void AnimateControl::Paint(HDC hdc) const {
    const CRect client = Client();
    FillRect(hdc, &client, ParentColors(hdc, WM_CTLCOLORSTATIC));
    if (!frames_) return;
    const int x = (Style() & ACS_CENTER) ? (client.Width() - side_) / 2 : 0;
    const int y = (Style() & ACS_CENTER) ? (client.Height() - side_) / 2 : 0;
    ImageList_Draw(frames_, frame_, hdc, x, y, (Style() & ACS_TRANSPARENT) ? ILD_TRANSPARENT : ILD_NORMAL);
}

}  // namespace plat::detail
