#include "platform/win/HeadlessBackend.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/win/InputRouter.h"
#include "platform/win/WinMessages.h"

namespace plat {
namespace {

// The button-down message of a mouse button; the up message follows it.
UINT ButtonDownMessage(int button) {
    switch (button) {
    case VK_RBUTTON: return WM_RBUTTONDOWN;
    case VK_MBUTTON: return WM_MBUTTONDOWN;
    default: return WM_LBUTTONDOWN;
    }
}

}  // namespace

HeadlessBackend::HeadlessBackend(SIZE screen) { SetScreenSize(screen.cx, screen.cy); }

void HeadlessBackend::MouseMove(POINT pt) { InputRouter::Mouse(WM_MOUSEMOVE, pt); }

void HeadlessBackend::MouseDown(POINT pt, int button) { InputRouter::Mouse(ButtonDownMessage(button), pt); }

void HeadlessBackend::MouseUp(POINT pt, int button) { InputRouter::Mouse(ButtonDownMessage(button) + 1, pt); }

void HeadlessBackend::Click(POINT pt, int button) {
    MouseDown(pt, button);
    MouseUp(pt, button);
}

void HeadlessBackend::Wheel(int delta) { InputRouter::Mouse(WM_MOUSEWHEEL, POINT{}, delta); }

void HeadlessBackend::KeyDown(int vk) { InputRouter::Key(vk, true); }

void HeadlessBackend::KeyUp(int vk) { InputRouter::Key(vk, false); }

void HeadlessBackend::PressKey(int vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void HeadlessBackend::TypeText(std::string_view gbk) { InputRouter::Text(gbk); }

HWND HeadlessBackend::Grab() const {
    std::lock_guard guard(lock_);
    return grab_;
}

std::optional<RECT> HeadlessBackend::CursorClip() const {
    std::lock_guard guard(lock_);
    return clip_;
}

std::string HeadlessBackend::Title(HWND hwnd) const {
    std::lock_guard guard(lock_);
    auto it = titles_.find(hwnd);
    return it == titles_.end() ? std::string() : it->second;
}

HWND HeadlessBackend::Activated() const {
    std::lock_guard guard(lock_);
    return activated_;
}

void HeadlessBackend::TopLevelCreated(HWND hwnd) {
    std::lock_guard guard(lock_);
    titles_[hwnd];
}

void HeadlessBackend::TopLevelDestroyed(HWND hwnd) {
    std::lock_guard guard(lock_);
    titles_.erase(hwnd);
}

void HeadlessBackend::TopLevelMoved(HWND, const RECT&) {}

void HeadlessBackend::TopLevelShown(HWND, bool) {}

void HeadlessBackend::TopLevelTitleChanged(HWND hwnd, std::string_view title) {
    std::lock_guard guard(lock_);
    titles_[hwnd] = std::string(title);
}

void HeadlessBackend::TopLevelActivated(HWND hwnd) {
    std::lock_guard guard(lock_);
    activated_ = hwnd;
}

void HeadlessBackend::CaptureChanged(HWND capture) {
    std::lock_guard guard(lock_);
    grab_ = capture;
}

void HeadlessBackend::CursorMoved(POINT) {}

void HeadlessBackend::CursorClipped(const RECT* clip) {
    std::lock_guard guard(lock_);
    clip_ = clip ? std::optional<RECT>(*clip) : std::nullopt;
}

}  // namespace plat
