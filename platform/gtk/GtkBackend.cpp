#include "platform/gtk/GtkBackend.h"

#include "platform/base/GbkText.h"
#include "platform/gtk/CursorImage.h"
#include "platform/gtk/DisplayThread.h"
#include "platform/gtk/GtkDisplay.h"
#include "platform/gtk/PixelPatch.h"
#include "platform/gtk/StackingOrder.h"
#include "platform/gtk/TopLevelTraits.h"
#include "platform/win/WindowTable.h"

namespace plat {
namespace {

HWND TopLevelOf(HWND hwnd) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    return table.TopLevelOf(hwnd);
}

}  // namespace

std::shared_ptr<GtkBackend> GtkBackend::Connect() {
    // Never destroyed: GTK opens its display once per process.
    static auto* connected = [] {
        // The stand-in headless backend reports its own screen size when it
        // is made; it must come before the display reports the real one.
        Backend::Current();
        GtkDisplay* display = nullptr;
        DisplayThread* thread = DisplayThread::Start([&display] {
            display = GtkDisplay::Open();
            return display != nullptr;
        });
        return new std::shared_ptr<GtkBackend>(thread ? new GtkBackend(thread, display) : nullptr);
    }();
    return *connected;
}

void GtkBackend::OnDisplay(std::function<void(GtkDisplay&)> request) {
    thread_->Post([display = display_, request = std::move(request)] { request(*display); });
}

void GtkBackend::OnWindow(HWND hwnd, std::function<void(TopLevelWindow&)> request) {
    OnDisplay([hwnd, request = std::move(request)](GtkDisplay& display) {
        if (TopLevelWindow* window = display.Windows().Find(hwnd)) request(*window);
    });
}

void GtkBackend::HostWidget(HWND child, std::function<GtkWidget*()> make) {
    OnDisplay([child, make = std::move(make)](GtkDisplay& display) { display.Natives().Host(child, make()); });
}

void GtkBackend::TopLevelCreated(HWND hwnd) {
    OnDisplay([hwnd, traits = TopLevelTraits::Of(hwnd)](GtkDisplay& display) {
        display.Windows().Create(hwnd, traits);
    });
}

void GtkBackend::TopLevelDestroyed(HWND hwnd) {
    OnDisplay([hwnd](GtkDisplay& display) {
        display.Pointer().Forget(display.Windows().Find(hwnd));
        display.Windows().Destroy(hwnd);
    });
}

void GtkBackend::TopLevelMoved(HWND hwnd, const RECT& screenRect) {
    OnWindow(hwnd, [screenRect](TopLevelWindow& window) { window.Place(screenRect); });
}

void GtkBackend::TopLevelShown(HWND hwnd, bool visible) {
    OnDisplay([hwnd, visible, order = StackingOrder()](GtkDisplay& display) {
        display.Windows().Show(hwnd, visible);
        display.Windows().Restack(order);
    });
}

void GtkBackend::TopLevelTitleChanged(HWND hwnd, std::string_view title) {
    OnWindow(hwnd, [utf8 = GbkToUtf8(title)](TopLevelWindow& window) { window.SetTitle(utf8); });
}

void GtkBackend::TopLevelActivated(HWND hwnd) {
    OnDisplay([hwnd, order = StackingOrder(hwnd)](GtkDisplay& display) { display.Windows().Activate(hwnd, order); });
}

void GtkBackend::CaptureChanged(HWND capture) {
    OnDisplay([capture, topLevel = TopLevelOf(capture)](GtkDisplay& display) {
        display.Pointer().Grab(capture, display.Windows().Find(topLevel));
    });
}

void GtkBackend::CursorMoved(POINT screenPoint) {
    OnDisplay([screenPoint](GtkDisplay& display) { display.Pointer().Warp(screenPoint); });
}

void GtkBackend::CursorClipped(const RECT* clip) {
    OnDisplay([clip = clip ? std::optional<RECT>(*clip) : std::nullopt](GtkDisplay& display) {
        display.Pointer().Confine(clip);
    });
}

void GtkBackend::CursorChanged(HCURSOR cursor) {
    OnDisplay([image = CursorImage::Of(cursor)](GtkDisplay& display) {
        display.Windows().SetCursor(display.Cursors().Shape(image));
    });
}

void GtkBackend::CaretMoved(HWND topLevel, const RECT& caret) {
    OnWindow(topLevel, [caret](TopLevelWindow& window) { window.PlaceCaret(caret); });
}

void GtkBackend::Present(HWND topLevel, const Surface& surface, const RECT& damage) {
    OnWindow(topLevel, [patch = PixelPatch::Copy(surface, damage)](TopLevelWindow& window) { window.Paint(patch); });
}

void GtkBackend::ClipboardChanged(const ClipboardContents& contents) {
    OnDisplay([contents](GtkDisplay& display) { display.Clipboard().Offer(contents); });
}

void GtkBackend::NativeChildPlaced(HWND child, HWND topLevel, const RECT& rect, bool visible) {
    OnDisplay([=](GtkDisplay& display) { display.Natives().Place(child, topLevel, rect, visible); });
}

void GtkBackend::NativeChildFocused(HWND child) {
    OnDisplay([child](GtkDisplay& display) { display.Natives().Focus(child); });
}

void GtkBackend::NativeChildDestroyed(HWND child) {
    OnDisplay([child](GtkDisplay& display) { display.Natives().Destroy(child); });
}

}  // namespace plat
