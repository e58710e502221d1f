#pragma once
// The backend without a display, for tests and snapshots: the screen size
// is the caller's, requests are only remembered, and synthetic mouse
// and keyboard input enters exactly as a display's would (through
// InputRouter), to be taken by whichever loop the owning thread runs.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/Backend.h"
#include "platform/win/VirtualKeys.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    // Reports the screen size (plat::SetScreenSize).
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

    // What was last asked of the display.
    HWND Grab() const;
    std::optional<RECT> CursorClip() const;
    std::string Title(HWND hwnd) const;
    HWND Activated() const;

    void TopLevelCreated(HWND hwnd) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void TopLevelMoved(HWND hwnd, const RECT& screenRect) override;
    void TopLevelShown(HWND hwnd, bool visible) override;
    void TopLevelTitleChanged(HWND hwnd, std::string_view title) override;
    void TopLevelActivated(HWND hwnd) override;
    void CaptureChanged(HWND capture) override;
    void CursorMoved(POINT screenPoint) override;
    void CursorClipped(const RECT* clip) override;

private:
    mutable std::mutex lock_;
    std::map<HWND, std::string> titles_;
    HWND grab_;
    HWND activated_;
    std::optional<RECT> clip_;
};

}  // namespace plat
