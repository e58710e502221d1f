#pragma once
// What the window manager asks of a display. A display reports its screen
// size through plat::SetScreenSize (platform/gdi) and its work area through
// plat::SetWorkArea (SystemParametersApi.h). Requests go one way: none
// returns a result or waits for the display, so a backend with a display
// thread of its own never makes an application thread wait and never
// waits for one. Input comes back through InputRouter, which queues it
// for the thread that owns the target window.
//
// Besides this interface a backend may use only the public headers of
// platform/win and platform/gdi: WindowTable (window state, read under its
// lock), InputState and KeyTranslator (cursor, capture, keys), Clipboard,
// NativeChildren, the constants and the *Api.h calls; Surface, PixelFormat,
// GdiObjectTable and GdiIcon for pixels and cursors. Never a detail/ header.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/win/ClipboardContents.h"

namespace plat {

class Surface;

class Backend {
public:
    virtual ~Backend() = default;

    // Top-level windows: existence, screen rectangle (on every change),
    // visibility, title (GBK) and activation (null: none active).
    virtual void TopLevelCreated(HWND hwnd) = 0;
    virtual void TopLevelDestroyed(HWND hwnd) = 0;
    virtual void TopLevelMoved(HWND hwnd, const RECT& screenRect) = 0;
    virtual void TopLevelShown(HWND hwnd, bool visible) = 0;
    virtual void TopLevelTitleChanged(HWND hwnd, std::string_view title) = 0;
    // The picture the desktop shows for the window (task list, switcher).
    virtual void TopLevelIconChanged(HWND hwnd, HICON icon) = 0;
    virtual void TopLevelActivated(HWND hwnd) = 0;
    // The part of a top-level window that shows (window coordinates),
    // null: all of it. A window growing into view shows only a part.
    virtual void TopLevelShaped(HWND hwnd, const RECT* visible) = 0;

    // Pointer: grab while a window holds the capture (null: release),
    // warp to a screen point, confine to a rectangle (null: free).
    virtual void CaptureChanged(HWND capture) = 0;
    virtual void CursorMoved(POINT screenPoint) = 0;
    virtual void CursorClipped(const RECT* clip) = 0;
    // The cursor shape (null: hidden). plat::StandardCursorId names the
    // system cursors; GetIconInfo gives the pixels of any other.
    virtual void CursorChanged(HCURSOR cursor) = 0;

    // Where the caret lies, in its top-level window's coordinates, when it
    // is made or moves: an input method shows its candidates there.
    virtual void CaretMoved(HWND topLevel, const RECT& caret) = 0;

    // New pixels of a top-level window: `damage` (surface coordinates,
    // inside the surface) changed. The backend copies what it needs
    // before returning and keeps no reference to the surface.
    virtual void Present(HWND topLevel, const Surface& surface, const RECT& damage) = 0;

    // The program put new contents on the clipboard. A backend with a
    // system clipboard offers them to other programs and reports other
    // programs' contents through Clipboard::ReplaceFromDisplay.
    virtual void ClipboardChanged(const ClipboardContents& contents) = 0;

    // A foreign native child (see NativeChildren): its rectangle in its
    // top-level window's coordinates and the parts of it that show, in its
    // own coordinates (none: hidden), on every change; its gaining the
    // keyboard focus; its end.
    virtual void NativeChildPlaced(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown) = 0;
    virtual void NativeChildFocused(HWND child) = 0;
    virtual void NativeChildDestroyed(HWND child) = 0;

    // The backend in use; a headless one until one is installed.
    static std::shared_ptr<Backend> Current();
    static void Install(std::shared_ptr<Backend> backend);
};

}  // namespace plat
