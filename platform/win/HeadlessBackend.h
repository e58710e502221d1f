#pragma once
// The backend without a display, for tests and snapshots: the screen size
// is the caller's, requests are only remembered, presented pixels are kept
// per top-level window (to be probed or written as PNG), and synthetic
// mouse and keyboard input enters exactly as a display's would (through
// InputRouter), to be taken by whichever loop the owning thread runs.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/PixelFormat.h"
#include "platform/win/Backend.h"
#include "platform/win/VirtualKeys.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    // Reports the screen size (plat::SetScreenSize) and the whole screen
    // as the work area.
    explicit HeadlessBackend(SIZE screen = {1024, 768});

    // Synthetic input at screen coordinates; button is VK_LBUTTON,
    // VK_RBUTTON or VK_MBUTTON.
    void MouseMove(POINT pt);
    void MouseDown(POINT pt, int button = VK_LBUTTON);
    void MouseUp(POINT pt, int button = VK_LBUTTON);
    // Down and up at one point.
    void Click(POINT pt, int button = VK_LBUTTON);
    void Wheel(int delta);
    void KeyDown(int vk);
    void KeyUp(int vk);
    // Down and up.
    void PressKey(int vk);
    // GBK text, as an input method delivers it.
    void TypeText(std::string_view gbk);
    // The input method's pre-edit text (empty: composing ended).
    void Compose(std::string_view gbk);

    // What was last asked of the display.
    HWND Grab() const;
    std::optional<RECT> CursorClip() const;
    std::string Title(HWND hwnd) const;
    // The icon the desktop was last given for a top-level window.
    HICON DesktopIcon(HWND hwnd) const;
    HWND Activated() const;
    HCURSOR Cursor() const;
    ClipboardContents OfferedClipboard() const;
    struct NativePlacement {
        HWND topLevel;
        RECT rect{};
        bool visible = false;
        // The parts that show, in the child's coordinates.
        std::vector<RECT> shown;
    };
    std::optional<NativePlacement> NativeChild(HWND child) const;
    HWND NativeFocus() const;
    struct CaretPlacement {
        HWND topLevel;
        RECT rect{};
    };
    std::optional<CaretPlacement> CaretPlace() const;

    // The part of a top-level window that shows; nullopt: all of it.
    std::optional<RECT> Shape(HWND topLevel) const;

    // What the screen shows of a top-level window: a presented pixel
    // (window coordinates; CLR_INVALID outside what was presented or
    // outside its shape), or the whole window as a PNG file's bytes.
    COLORREF PixelAt(HWND topLevel, POINT pt) const;
    std::optional<std::string> Png(HWND topLevel) const;

    void TopLevelCreated(HWND hwnd) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void TopLevelMoved(HWND hwnd, const RECT& screenRect) override;
    void TopLevelShown(HWND hwnd, bool visible) override;
    void TopLevelTitleChanged(HWND hwnd, std::string_view title) override;
    void TopLevelIconChanged(HWND hwnd, HICON icon) override;
    void TopLevelActivated(HWND hwnd) override;
    void TopLevelShaped(HWND hwnd, const RECT* visible) override;
    void CaptureChanged(HWND capture) override;
    void CursorMoved(POINT screenPoint) override;
    void CursorClipped(const RECT* clip) override;
    void CursorChanged(HCURSOR cursor) override;
    void CaretMoved(HWND topLevel, const RECT& caret) override;
    void Present(HWND topLevel, const Surface& surface, const RECT& damage) override;
    void ClipboardChanged(const ClipboardContents& contents) override;
    void NativeChildPlaced(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown) override;
    void NativeChildFocused(HWND child) override;
    void NativeChildDestroyed(HWND child) override;

private:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<Pixel> pixels;
    };

    mutable std::mutex lock_;
    std::map<HWND, std::string> titles_;
    std::map<HWND, HICON> icons_;
    HWND grab_;
    HWND activated_;
    std::optional<RECT> clip_;
    HCURSOR cursor_;
    ClipboardContents offered_;
    std::map<HWND, NativePlacement> nativeChildren_;
    HWND nativeFocus_;
    std::optional<CaretPlacement> caret_;
    std::map<HWND, Picture> pictures_;
    std::map<HWND, RECT> shapes_;
};

}  // namespace plat
