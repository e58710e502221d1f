/*
 * Composes the frames of an animation on a memory bitmap that PaintTo copies to the window.
 * Prepare comes first and empties the frame list, so frames are added after it. Each frame then
 * goes through ShowFrame, FrameWait, DisposeFrame and Advance in that order, all working on the
 * frame at current_. The private helpers and Render take no lock themselves; the steps call them
 * with it held.
 */
#include "widgets/GifPlayer.h"

#include <mutex>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/PaintApi.h"

namespace {

constexpr DWORD kShortestFrameMs = 100;
constexpr int kLongestShortDelay = 4;

}  // namespace

bool GifPlayer::Prepare(CSize screen) {
    // Release takes the same lock, so it runs before the lock is taken here.
    Release();
    std::lock_guard lock(mutex_);
    screen_ = screen;
    const HDC screenDc = ::GetDC(nullptr);
    CDC* screenCdc = CDC::FromHandle(screenDc);
    const bool made = surface_.CreateCompatibleDC(screenCdc) &&
                      surfaceBitmap_.CreateCompatibleBitmap(screenCdc, screen.cx, screen.cy);
    ::ReleaseDC(nullptr, screenDc);
    if (!made) {
        surface_.DeleteDC();
        return false;
    }
    surfaceOld_ = surface_.SelectObject(surfaceBitmap_.m_hObject);
    background_ = GetSysColor(COLOR_BTNFACE);
    // The first pass starts on the menu colour; Advance clears to background_ for the later ones.
    FillSurface(CRect(CPoint(0, 0), screen), GetSysColor(COLOR_MENU));
    return true;
}

void GifPlayer::Release() {
    std::lock_guard lock(mutex_);
    DropSavedArea();
    if (surface_.m_hDC != nullptr) {
        // The old bitmap goes back first, because GDI does not delete a bitmap still selected into
        // a DC.
        surface_.SelectObject(surfaceOld_);
        surface_.DeleteDC();
    }
    surfaceBitmap_.DeleteObject();
    frames_.clear();
    current_ = 0;
    screen_ = CSize();
    background_ = RGB(255, 255, 255);
}

int GifPlayer::CurrentFrame() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(current_);
}

bool GifPlayer::Render(HBITMAP picture, const CRect& place) {
    if (picture == nullptr || surface_.m_hDC == nullptr) return false;
    CDC source;
    if (!source.CreateCompatibleDC(&surface_)) return false;
    const HGDIOBJ old = source.SelectObject(HGDIOBJ(picture));
    BITMAP size{};
    ::GetObject(HGDIOBJ(picture), sizeof size, &size);
    // The source size is the bitmap's own, so a picture of another size is scaled to the place.
    const BOOL drawn = surface_.StretchBlt(place.left, place.top, place.Width(), place.Height(), &source, 0, 0,
                                           size.bmWidth, size.bmHeight, SRCCOPY);
    source.SelectObject(old);
    return drawn != FALSE;
}

CRect GifPlayer::ShowFrame() {
    std::lock_guard lock(mutex_);
    if (current_ >= frames_.size()) return CRect();
    const GifFrame& frame = frames_[current_];
    const CRect area(frame.left, frame.top, frame.left + frame.width, frame.top + frame.height);
    // Saved before drawing, since Render overwrites the area.
    if (frame.disposal == 3) SaveArea(area);
    return Render(HBITMAP(frame.picture->m_hObject), area) ? area : CRect();
}

DWORD GifPlayer::FrameWait() const {
    std::lock_guard lock(mutex_);
    return current_ < frames_.size() ? WaitForDelay(frames_[current_].delay) : kShortestFrameMs;
}

DWORD GifPlayer::WaitForDelay(int delay) {
    // Delays of 4 and below, -1 included, give 100 ms; 5 gives 50 ms and 10 gives 100 ms.
    return delay > kLongestShortDelay ? static_cast<DWORD>(delay) * 10 : kShortestFrameMs;
}

void GifPlayer::DisposeFrame() {
    std::lock_guard lock(mutex_);
    if (current_ >= frames_.size()) return;
    const GifFrame& frame = frames_[current_];
    if (frame.disposal == 2) {
        FillSurface(CRect(frame.left, frame.top, frame.left + frame.width, frame.top + frame.height), background_);
    } else if (frame.disposal == 3 && saved_.m_hDC != nullptr) {
        surface_.BitBlt(savedArea_.left, savedArea_.top, savedArea_.Width(), savedArea_.Height(), &saved_, 0, 0,
                        SRCCOPY);
        DropSavedArea();
    }
}

bool GifPlayer::Advance() {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) return false;
    // With three frames, going on from index 2 wraps to 0 and returns true; a single frame wraps
    // on each call.
    if (++current_ < frames_.size()) return false;
    current_ = 0;
    FillSurface(CRect(CPoint(0, 0), screen_), background_);
    return true;
}

void GifPlayer::PaintTo(CDC* dc) const {
    std::lock_guard lock(mutex_);
    if (surface_.m_hDC == nullptr) return;
    // BitBlt takes a non-const source, though the copy only reads the surface.
    dc->BitBlt(0, 0, screen_.cx, screen_.cy, const_cast<CDC*>(&surface_), 0, 0, SRCCOPY);
}

void GifPlayer::FillSurface(const CRect& area, COLORREF colour) {
    if (surface_.m_hDC != nullptr) surface_.FillSolidRect(&area, colour);
}

void GifPlayer::SaveArea(const CRect& area) {
    DropSavedArea();
    if (!saved_.CreateCompatibleDC(&surface_)) return;
    if (!savedBitmap_.CreateCompatibleBitmap(&surface_, area.Width(), area.Height())) {
        // Without the bitmap the DC goes too, as DisposeFrame takes a live saved_ DC to mean that
        // an area was saved.
        saved_.DeleteDC();
        return;
    }
    savedOld_ = saved_.SelectObject(savedBitmap_.m_hObject);
    saved_.BitBlt(0, 0, area.Width(), area.Height(), &surface_, area.left, area.top, SRCCOPY);
    savedArea_ = area;
}

void GifPlayer::DropSavedArea() {
    if (saved_.m_hDC != nullptr) {
        saved_.SelectObject(savedOld_);
        saved_.DeleteDC();
    }
    savedBitmap_.DeleteObject();
    savedArea_ = CRect();
}
