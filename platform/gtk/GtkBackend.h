#pragma once
// The backend for a real desktop: GTK 3 on X11, on a display thread of its
// own. Each request reads what the display needs on the calling thread and
// hands it to the display thread without waiting; input comes back
// through InputRouter from the display thread.

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/Backend.h"

typedef struct _GtkWidget GtkWidget;

namespace plat {

namespace detail {
class DisplayThread;
class GtkDisplay;
class PresentedPixels;
class TopLevelWindow;
}  // namespace detail

class GtkBackend : public Backend {
public:
    // Opens the desktop's display and starts the display thread on first
    // call; the same backend afterwards. Null when there is no display.
    static std::shared_ptr<GtkBackend> Connect();

    // How a hosted widget takes its input: straight from the display, or
    // through its window, whose thread gets the keys and the right button
    // as messages; the widget gets them only when the window's procedure
    // passes them on (PassKeyToWidget, PassButtonToWidget), so the
    // thread's pre-translation sees them first. Other buttons go to both.
    enum class WidgetInput { Direct, ThroughWindow };
    // Modifier keys held with a passed key or button.
    enum WidgetModifiers : unsigned { kWidgetShift = 1, kWidgetControl = 2, kWidgetAlt = 4 };

    // Hosts a foreign widget for a window that NativeChildren places;
    // `make` runs on the display thread.
    void HostWidget(HWND child, std::function<GtkWidget*()> make, WidgetInput input = WidgetInput::Direct);
    // A key the window takes: its virtual key (0: none) going down or up,
    // and the character it types (0: none; a key that types a control
    // character is passed as its key).
    void PassKeyToWidget(HWND child, int vk, bool down, unsigned modifiers, char32_t character);
    // A button press or release (WM_LBUTTONDOWN ... WM_RBUTTONUP) at a
    // client point of the window.
    void PassButtonToWidget(HWND child, UINT message, POINT client, unsigned modifiers);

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
    // The desktop services share the display thread.
    friend class GtkDesktop;

    GtkBackend(detail::DisplayThread* thread, detail::GtkDisplay* display) : thread_(thread), display_(display) {}

    void OnDisplay(std::function<void(detail::GtkDisplay&)> request);
    // Skipped when the display has no such window.
    void OnWindow(HWND hwnd, std::function<void(detail::TopLevelWindow&)> request);

    detail::DisplayThread* thread_;
    detail::GtkDisplay* display_;
    // What each top-level window presented, copied on the presenting
    // thread for the display thread to show.
    std::mutex presentedLock_;
    std::unordered_map<HWND, std::shared_ptr<detail::PresentedPixels>> presented_;
};

}  // namespace plat
