/*
 * Turns each backend call into a closure for the display thread, which alone touches the display's
 * windows, widgets, pointer and clipboard. What a closure needs from the caller's side is read
 * first and captured by value, since it may run after the caller has returned. Pixels take another
 * path: a buffer shared by the backend's map and the display's window is filled on the presenting
 * thread, and only a request to show it is posted. A window has to be announced as created before
 * it can present.
 */
#include "platform/gtk/GtkBackend.h"

#include <optional>

#include "platform/base/GbkText.h"
#include "platform/gtk/detail/CursorImage.h"
#include "platform/gtk/detail/DisplayThread.h"
#include "platform/gtk/detail/GtkDisplay.h"
#include "platform/gtk/detail/PresentedPixels.h"
#include "platform/gtk/detail/StackingOrder.h"
#include "platform/gtk/detail/TopLevelTraits.h"
#include "platform/win/WindowTable.h"

namespace plat {
namespace {

HWND TopLevelOf(HWND hwnd) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return table.TopLevelOf(hwnd);
}

}  // namespace

// The static is initialised once, and threads that call meanwhile wait for it. A failure is kept
// too: later calls return the same null pointer without trying again.
std::shared_ptr<GtkBackend> GtkBackend::Connect() {
    // Never destroyed: GTK opens its display once per process.
    static auto* connected = [] {
        // The stand-in headless backend reports its own screen size when it
        // is made; it must come before the display reports the real one.
        Backend::Current();
        detail::GtkDisplay* display = nullptr;
        // The callback writes a local through a reference, and that local is read as soon as Start
        // returns, so Start must not return before the callback has finished.
        detail::DisplayThread* thread = detail::DisplayThread::Start([&display] {
            display = detail::GtkDisplay::Open();
            return display != nullptr;
        });
        // The constructor is private, which rules out make_shared. The outer pointer is never
        // deleted, so the backend outlives every copy handed out.
        return new std::shared_ptr<GtkBackend>(thread ? new GtkBackend(thread, display) : nullptr);
    }();
    return *connected;
}

// Captures the display pointer rather than the backend itself. Anything the request refers to must
// stay valid until it runs.
void GtkBackend::OnDisplay(std::function<void(detail::GtkDisplay&)> request) {
    thread_->Post([display = display_, request = std::move(request)] { request(*display); });
}

// The lookup happens when the request runs, not when it is posted, so a window destroyed in
// between is skipped.
void GtkBackend::OnWindow(HWND hwnd, std::function<void(detail::TopLevelWindow&)> request) {
    OnDisplay([hwnd, request = std::move(request)](detail::GtkDisplay& display) {
        if (detail::TopLevelWindow* window = display.Windows().Find(hwnd)) request(*window);
    });
}

void GtkBackend::HostWidget(HWND child, std::function<GtkWidget*()> make, WidgetInput input) {
    OnDisplay([child, make = std::move(make), input](detail::GtkDisplay& display) {
        display.Natives().Host(child, make(), input == WidgetInput::ThroughWindow);
    });
}

void GtkBackend::PassKeyToWidget(HWND child, int vk, bool down, unsigned modifiers, char32_t character) {
    OnDisplay([=](detail::GtkDisplay& display) { display.Natives().PassKey(child, vk, down, modifiers, character); });
}

void GtkBackend::PassButtonToWidget(HWND child, UINT message, POINT client, unsigned modifiers) {
    OnDisplay([=](detail::GtkDisplay& display) { display.Natives().PassButton(child, message, client, modifiers); });
}

// The map entry is made before the request is posted, so a Present that follows at once finds its
// buffer even if the display has not created the window yet.
void GtkBackend::TopLevelCreated(HWND hwnd) {
    auto pixels = std::make_shared<detail::PresentedPixels>();
    {
        std::lock_guard guard(presentedLock_);
        presented_[hwnd] = pixels;
    }
    OnDisplay([hwnd, traits = detail::TopLevelTraits::Of(hwnd), pixels](detail::GtkDisplay& display) {
        display.Windows().Create(hwnd, traits, pixels);
    });
}

// Once the entry is gone, new presents return early. One already under way holds its own reference
// to the buffer and can finish its copy.
void GtkBackend::TopLevelDestroyed(HWND hwnd) {
    {
        std::lock_guard guard(presentedLock_);
        presented_.erase(hwnd);
    }
    OnDisplay([hwnd](detail::GtkDisplay& display) {
        // Must come before Destroy, while the window can still be found.
        display.Pointer().Forget(display.Windows().Find(hwnd));
        display.Windows().Destroy(hwnd);
    });
}

void GtkBackend::TopLevelMoved(HWND hwnd, const RECT& screenRect) {
    OnWindow(hwnd, [screenRect](detail::TopLevelWindow& window) { window.Place(screenRect); });
}

void GtkBackend::TopLevelShown(HWND hwnd, bool visible) {
    // The stacking order is taken here, on the calling thread, as the capture is initialised.
    OnDisplay([hwnd, visible, order = detail::StackingOrder()](detail::GtkDisplay& display) {
        display.Windows().Show(hwnd, visible);
        display.Windows().Restack(order);
    });
}

void GtkBackend::TopLevelTitleChanged(HWND hwnd, std::string_view title) {
    // The title only views the caller's text, so it is converted before posting.
    OnWindow(hwnd, [utf8 = GbkToUtf8(title)](detail::TopLevelWindow& window) { window.SetTitle(utf8); });
}

void GtkBackend::TopLevelIconChanged(HWND hwnd, HICON icon) {
    OnWindow(hwnd, [picture = detail::CursorImage::Of(HCURSOR(icon.value))](detail::TopLevelWindow& window) {
        window.SetIcon(picture);
    });
}

void GtkBackend::TopLevelActivated(HWND hwnd) {
    OnDisplay([hwnd, order = detail::StackingOrder(hwnd)](detail::GtkDisplay& display) { display.Windows().Activate(hwnd, order); });
}

void GtkBackend::TopLevelShaped(HWND hwnd, const RECT* visible) {
    // The caller's rectangle may be gone when the request runs, so it is copied. Null stays
    // distinct from an empty rectangle: it travels as nullopt and becomes null again.
    OnWindow(hwnd, [shape = visible ? std::optional<RECT>(*visible) : std::nullopt](detail::TopLevelWindow& window) {
        window.Shape(shape ? &*shape : nullptr);
    });
}

void GtkBackend::CaptureChanged(HWND capture) {
    // The top-level window is looked up under the window table's lock before posting, so the
    // display thread need not take that lock here.
    OnDisplay([capture, topLevel = TopLevelOf(capture)](detail::GtkDisplay& display) {
        display.Pointer().Grab(capture, display.Windows().Find(topLevel));
    });
}

void GtkBackend::CursorMoved(POINT screenPoint) {
    OnDisplay([screenPoint](detail::GtkDisplay& display) { display.Pointer().Warp(screenPoint); });
}

void GtkBackend::CursorClipped(const RECT* clip) {
    OnDisplay([clip = clip ? std::optional<RECT>(*clip) : std::nullopt](detail::GtkDisplay& display) {
        display.Pointer().Confine(clip);
    });
}

void GtkBackend::CursorChanged(HCURSOR cursor) {
    OnDisplay([image = detail::CursorImage::Of(cursor)](detail::GtkDisplay& display) {
        display.Windows().SetCursor(display.Cursors().Shape(image));
    });
}

void GtkBackend::CaretMoved(HWND topLevel, const RECT& caret) {
    OnWindow(topLevel, [caret](detail::TopLevelWindow& window) { window.PlaceCaret(caret); });
}

void GtkBackend::Present(HWND topLevel, const Surface& surface, const RECT& damage) {
    std::shared_ptr<detail::PresentedPixels> pixels;
    {
        // The lock covers only the lookup. The copy runs outside it, so a large one does not hold
        // up other windows' presents.
        std::lock_guard guard(presentedLock_);
        auto it = presented_.find(topLevel);
        if (it == presented_.end()) return;
        pixels = it->second;
    }
    // Later presents join the damage the display has not taken yet.
    if (pixels->Copy(surface, damage)) OnWindow(topLevel, [](detail::TopLevelWindow& window) { window.ShowPresented(); });
}

void GtkBackend::ClipboardChanged(const ClipboardContents& contents) {
    OnDisplay([contents](detail::GtkDisplay& display) { display.Clipboard().Offer(contents); });
}

void GtkBackend::NativeChildPlaced(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown) {
    // Capturing by value copies the rectangle and the whole vector, although both parameters are
    // references.
    OnDisplay([=](detail::GtkDisplay& display) { display.Natives().Place(child, topLevel, rect, shown); });
}

void GtkBackend::NativeChildFocused(HWND child) {
    OnDisplay([child](detail::GtkDisplay& display) { display.Natives().Focus(child); });
}

void GtkBackend::NativeChildDestroyed(HWND child) {
    OnDisplay([child](detail::GtkDisplay& display) { display.Natives().Destroy(child); });
}

}  // namespace plat
