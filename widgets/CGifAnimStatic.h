#pragma once
// A static control showing a picture file. An animated GIF is split into
// single-frame GIFs that the image decoder reads one by one, and a player
// thread of the control's own shows them with each frame's delay and
// disposal; any other picture (and a GIF of one frame) shows still.

#include <atomic>
#include <memory>

#include "platform/afx/CStatic.h"
#include "platform/base/CSize.h"
#include "platform/gdi/CBitmap.h"
#include "widgets/GifPlayer.h"

class GifBlockReader;

class CGifAnimStatic : public CStatic {
public:
    CGifAnimStatic();
    ~CGifAnimStatic() override;

    // Reads the whole file and loads it; FALSE when it cannot be read.
    BOOL LoadFile(LPCTSTR lpszPath);
    // Unloads, then decodes the picture and prepares the drawing surface
    // (the window takes the picture's size); FALSE, leaving the control
    // empty, when the data is no usable picture.
    BOOL Load(const BYTE* pData, DWORD nSize);
    // Starts showing: for an animation starts the player and answers
    // FALSE; else draws the picture and answers whether it was drawn.
    // FALSE when nothing is loaded.
    BOOL Draw();
    // Ends the player thread, waiting for it at most five seconds.
    void Stop();
    void Unload();

    BOOL IsPlaying() const { return m_bPlaying.load(); }
    int GetFrameCount() const { return m_player.FrameCount(); }
    int GetCurrentFrame() const { return m_player.CurrentFrame(); }
    CSize GetScreenSize() const { return m_player.ScreenSize(); }

protected:
    void OnPaint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    static DWORD PlayerThread(LPVOID pParam);
    void Play();
    bool LoadFrames(GifBlockReader& reader);
    bool LoadStill(const BYTE* pData, DWORD nSize);
    bool PrepareSurface(CSize screen);
    void InvalidateArea(const CRect& area);

    GifPlayer m_player;
    std::unique_ptr<CBitmap> m_picture;
    std::atomic<bool> m_bPlaying{false};
    std::atomic<bool> m_bExit{false};
    HANDLE m_hThread = nullptr;
    HANDLE m_hExitEvent = nullptr;
};
