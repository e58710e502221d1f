/*
 * Loads a GIF or another image from memory and shows it in a static control. A still picture is
 * kept in m_picture and rendered once by Draw; an animation's frames go to m_player, and Draw
 * starts a thread that steps through them. That thread only prepares frames and invalidates the
 * window, while OnPaint does the painting on the window's own thread. Both threads share m_player,
 * so playback is stopped before its contents are released or replaced.
 */
#include "widgets/CGifAnimStatic.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "widgets/GifBlockReader.h"

namespace {

constexpr DWORD kStopWaitMs = 5000;

// Attach hands the bitmap to the CBitmap, which deletes it from then on. Null means the bytes
// could not be decoded.
std::unique_ptr<CBitmap> DecodePicture(std::string_view bytes) {
    const HBITMAP decoded = plat::DecodeImage(bytes);
    if (decoded == nullptr) return nullptr;
    auto picture = std::make_unique<CBitmap>();
    picture->Attach(decoded);
    return picture;
}

CSize PictureSize(const CBitmap& picture) {
    BITMAP size{};
    picture.GetBitmap(&size);
    return CSize(size.bmWidth, size.bmHeight);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGifAnimStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGifAnimStatic::CGifAnimStatic() : m_hExitEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

CGifAnimStatic::~CGifAnimStatic() {
    // Must precede CloseHandle, since Stop signals the event to end the thread.
    Unload();
    CloseHandle(m_hExitEvent);
}

BOOL CGifAnimStatic::LoadFile(LPCTSTR lpszPath) {
    const std::optional<std::string> bytes = plat::ReadFileContents(lpszPath);
    if (!bytes) return FALSE;
    return Load(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<DWORD>(bytes->size()));
}

// The old content goes first, so a failed load leaves the control empty instead of showing the
// previous picture.
BOOL CGifAnimStatic::Load(const BYTE* pData, DWORD nSize) {
    Unload();
    if (pData == nullptr || nSize == 0) return FALSE;
    bool loaded;
    if (GifBlockReader::IsGif(pData, nSize)) {
        GifBlockReader reader(pData, nSize);
        loaded = reader.ReadHeader() && LoadFrames(reader);
    } else {
        loaded = LoadStill(pData, nSize);
    }
    if (!loaded) Unload();
    return loaded;
}

bool CGifAnimStatic::LoadFrames(GifBlockReader& reader) {
    const int frames = reader.CountFrames();
    if (frames <= 0) return false;
    const CSize screen(reader.ScreenWidth(), reader.ScreenHeight());
    // A GIF with one frame is decoded whole into m_picture and adds no frame to the player, so
    // Draw treats it as a still.
    if (frames == 1) {
        m_picture = DecodePicture(std::string_view(reinterpret_cast<const char*>(reader.Data()), reader.Size()));
        return m_picture != nullptr && PrepareSurface(screen);
    }
    if (!PrepareSurface(screen)) return false;
    GifBlockReader::Graphic graphic;
    while (reader.NextGraphic(graphic) == GifBlockReader::Walk::kGraphic) {
        GifFrame frame;
        frame.picture = DecodePicture(reader.SingleFrameGif(graphic));
        // A frame that cannot be decoded is left out, and the others still load.
        if (frame.picture == nullptr) continue;
        frame.left = graphic.left;
        frame.top = graphic.top;
        frame.width = graphic.width;
        frame.height = graphic.height;
        frame.delay = graphic.delay;
        frame.disposal = graphic.disposal;
        m_player.AddFrame(std::move(frame));
    }
    return m_player.FrameCount() > 0;
}

bool CGifAnimStatic::LoadStill(const BYTE* pData, DWORD nSize) {
    m_picture = DecodePicture(std::string_view(reinterpret_cast<const char*>(pData), nSize));
    return m_picture != nullptr && PrepareSurface(PictureSize(*m_picture));
}

// Resizes the window, if there is one, to the picture without moving it. Draw does nothing until
// the player has been prepared.
bool CGifAnimStatic::PrepareSurface(CSize screen) {
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, screen.cx, screen.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return m_player.Prepare(screen);
}

// Returns TRUE only when a still picture was rendered. With two or more frames it returns FALSE
// although playback is started, and a further call finds m_hThread set and starts no second
// thread.
BOOL CGifAnimStatic::Draw() {
    if (!m_player.IsPrepared()) return FALSE;
    if (m_player.FrameCount() >= 2) {
        if (m_hThread == nullptr) {
            m_hThread = CreateThread(nullptr, 0, &CGifAnimStatic::PlayerThread, this, CREATE_SUSPENDED, nullptr);
            if (m_hThread != nullptr) ResumeThread(m_hThread);
        }
        return FALSE;
    }
    if (m_picture == nullptr) return FALSE;
    const CRect whole(CPoint(0, 0), m_player.ScreenSize());
    if (!m_player.Render(HBITMAP(m_picture->m_hObject), whole)) return FALSE;
    InvalidateArea(whole);
    return TRUE;
}

DWORD CGifAnimStatic::PlayerThread(LPVOID pParam) {
    static_cast<CGifAnimStatic*>(pParam)->Play();
    return 0;
}

// Body of the player thread. The wait lasts for the frame's delay but ends early when Stop sets
// the event, and m_bExit, tested on both sides of the wait, tells the two apart.
void CGifAnimStatic::Play() {
    m_bPlaying = true;
    m_player.DisposeFrame();
    for (;;) {
        InvalidateArea(m_player.ShowFrame());
        if (m_bExit) break;
        WaitForSingleObject(m_hExitEvent, m_player.FrameWait());
        if (m_bExit) break;
        m_player.DisposeFrame();
        if (m_player.Advance()) InvalidateArea(CRect(CPoint(0, 0), m_player.ScreenSize()));
    }
    m_bPlaying = false;
}

void CGifAnimStatic::InvalidateArea(const CRect& area) {
    // InvalidateRect only marks the area and does not wait for the window's thread, which may
    // itself be waiting in Stop for the player thread.
    if (!area.IsRectEmpty() && m_hWnd != nullptr) ::InvalidateRect(m_hWnd, &area, FALSE);
}

void CGifAnimStatic::Stop() {
    m_bPlaying = false;
    if (m_hThread == nullptr) return;
    // The flag is set before the event, so the thread finds it set when it wakes. The event is a
    // manual-reset one, so it and the flag are reset at the end; otherwise the next playback would
    // stop after its first frame.
    m_bExit = true;
    SetEvent(m_hExitEvent);
    WaitForSingleObject(m_hThread, kStopWaitMs);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    ResetEvent(m_hExitEvent);
    m_bExit = false;
}

void CGifAnimStatic::Unload() {
    // The thread uses the player's frames, so it has to stop before they are released.
    Stop();
    m_player.Release();
    m_picture.reset();
}

void CGifAnimStatic::OnPaint() {
    CPaintDC dc(this);
    m_player.PaintTo(&dc);
}

void CGifAnimStatic::OnDestroy() {
    // Stops playback while the window is going away; the loaded pictures stay until Unload.
    Stop();
    CStatic::OnDestroy();
}
