#pragma once
// The drawing surface of an animated picture and the steps that play its
// frames on it: show the current frame (saving what it covers when its
// disposal asks for it), wait, dispose of it, move on. The player thread
// runs the steps while the window's WM_PAINT copies the surface, so every
// step and the copy hold one lock.

#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/sys/ProjectLock.h"
#include "widgets/GifFrame.h"

class GifPlayer {
public:
    GifPlayer() = default;
    GifPlayer(const GifPlayer&) = delete;
    GifPlayer& operator=(const GifPlayer&) = delete;

    // A surface of the screen size in the menu colour, with the button
    // face as the background the frames are disposed to.
    bool Prepare(CSize screen);
    // Frees the surface and the frames; the background becomes white.
    void Release();
    bool IsPrepared() const { return surfaceBitmap_.m_hObject != nullptr; }
    CSize ScreenSize() const { return screen_; }

    void AddFrame(GifFrame frame) { frames_.push_back(std::move(frame)); }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const;
    COLORREF Background() const { return background_; }

    // Copies the picture onto the surface over the rectangle; false when
    // it cannot be drawn.
    bool Render(HBITMAP picture, const CRect& place);
    // Shows the current frame; its rectangle when drawn, else empty.
    CRect ShowFrame();
    // How long the current frame stays: its delay in 10 ms steps when
    // above 4, else 100 ms (frames without a delay too).
    DWORD FrameWait() const;
    static DWORD WaitForDelay(int delay);
    // Background for disposal 2, the saved area back for 3.
    void DisposeFrame();
    // The next frame; after the last, the first on a cleared surface
    // (true then).
    bool Advance();
    void PaintTo(CDC* dc) const;

private:
    void FillSurface(const CRect& area, COLORREF colour);
    void SaveArea(const CRect& area);
    void DropSavedArea();

    mutable plat::Mutex mutex_;
    std::vector<GifFrame> frames_;
    std::size_t current_ = 0;
    CSize screen_;
    COLORREF background_ = RGB(255, 255, 255);
    CDC surface_;
    CBitmap surfaceBitmap_;
    HGDIOBJ surfaceOld_ = nullptr;
    CDC saved_;
    CBitmap savedBitmap_;
    HGDIOBJ savedOld_ = nullptr;
    CRect savedArea_;
};
