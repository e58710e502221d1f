#include "platform/gtk/detail/NativeWidgets.h"

#include "platform/base/CRect.h"
#include "platform/gtk/detail/PointerInput.h"
#include "platform/gtk/detail/TopLevelWindowTable.h"
#include "platform/gtk/detail/WidgetEvents.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Set on an overlay once it asks us where its children go.
constexpr char kPositionedKey[] = "plat-native-positioned";
// Set on a hosted widget: its entry, found at once by the drawing hook
// every widget's drawing calls.
constexpr char kHostedKey[] = "plat-native-hosted";

}  // namespace

// A widget someone else still holds must not reach the entries or us.
NativeWidgets::~NativeWidgets() {
    if (clipHook_) g_signal_remove_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), clipHook_);
    for (auto& [child, hosted] : hosted_) {
        if (!hosted.widget) continue;
        g_object_set_data(G_OBJECT(hosted.widget), kHostedKey, nullptr);
        g_signal_handlers_disconnect_by_data(hosted.widget, this);
        g_object_unref(hosted.widget);
    }
}

void NativeWidgets::Host(HWND child, GtkWidget* widget, bool throughWindow) {
    Hosted& hosted = hosted_[child];
    if (hosted.widget) gtk_widget_destroy(hosted.widget);
    hosted.widget = widget;
    hosted.throughWindow = throughWindow;
    g_object_ref_sink(widget);
    g_object_set_data(G_OBJECT(widget), kHostedKey, &hosted);
    g_signal_connect(widget, "destroy", G_CALLBACK(&NativeWidgets::WidgetDestroyed), this);
    if (!clipHook_) {
        clipHook_ = g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0,
                                               &NativeWidgets::ClipDrawing, this, nullptr);
    }
    // GTK calls the drawing of a widget nobody listens to without emitting
    // "draw", and so without the hook.
    g_signal_connect(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, void*) -> gboolean { return FALSE; }),
                     nullptr);
    // "event" comes before the widget's own handlers of each kind.
    if (throughWindow) {
        gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        g_signal_connect(widget, "event", G_CALLBACK(&NativeWidgets::WidgetEvent), this);
    }
    Apply(hosted);
}

void NativeWidgets::Place(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown) {
    Hosted& hosted = hosted_[child];
    hosted.topLevel = topLevel;
    hosted.rect = rect;
    hosted.shown = shown;
    Apply(hosted);
}

void NativeWidgets::Focus(HWND child) {
    auto it = hosted_.find(child);
    if (it == hosted_.end() || !it->second.widget) return;
    if (TopLevelWindow* window = windows_.Find(it->second.topLevel)) {
        window->FocusNative(it->second.widget, !it->second.throughWindow);
    }
}

void NativeWidgets::Destroy(HWND child) {
    auto it = hosted_.find(child);
    if (it == hosted_.end()) return;
    GtkWidget* widget = it->second.widget;
    hosted_.erase(it);
    if (widget) {
        g_object_set_data(G_OBJECT(widget), kHostedKey, nullptr);
        g_signal_handlers_disconnect_by_data(widget, this);
        gtk_widget_destroy(widget);
        g_object_unref(widget);
    }
}

void NativeWidgets::PassKey(HWND child, int vk, bool down, unsigned modifiers, char32_t character) {
    const auto it = hosted_.find(child);
    if (it != hosted_.end() && it->second.widget) {
        Deliver(child, MakeWidgetKeyEvent(it->second.widget, vk, down, modifiers, character));
    }
}

void NativeWidgets::PassButton(HWND child, UINT message, POINT client, unsigned modifiers) {
    const auto it = hosted_.find(child);
    if (it != hosted_.end() && it->second.widget) {
        Deliver(child, MakeWidgetButtonEvent(it->second.widget, message, client, modifiers));
    }
}

void NativeWidgets::Deliver(HWND child, GdkEvent* event) {
    if (!event) return;
    passing_ = true;
    gtk_widget_event(hosted_[child].widget, event);
    passing_ = false;
    gdk_event_free(event);
}

// The window of a widget that takes its input through it hears of every
// button; the right one reaches the widget only when the window passes it.
int NativeWidgets::WidgetEvent(GtkWidget*, GdkEvent* event, void* self) {
    const bool button = event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
    if (!button || static_cast<NativeWidgets*>(self)->passing_) return FALSE;
    RouteButton(event->button);
    return event->button.button == 3;
}

// Moves the widget into its top-level window's overlay and lays it out.
void NativeWidgets::Apply(Hosted& hosted) {
    TopLevelWindow* window = windows_.Find(hosted.topLevel);
    if (!hosted.widget || !window) return;
    GtkWidget* overlay = window->Overlay();
    GtkWidget* parent = gtk_widget_get_parent(hosted.widget);
    if (parent != overlay) {
        if (parent) gtk_container_remove(GTK_CONTAINER(parent), hosted.widget);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), hosted.widget);
    }
    if (!g_object_get_data(G_OBJECT(overlay), kPositionedKey)) {
        g_object_set_data(G_OBJECT(overlay), kPositionedKey, this);
        g_signal_connect(overlay, "get-child-position", G_CALLBACK(&NativeWidgets::ChildPosition), this);
    }
    gtk_widget_set_visible(hosted.widget, !hosted.shown.empty());
    Cut(hosted);
    gtk_widget_queue_resize(hosted.widget);
}

// A widget lies over our pixels, so uncut it would draw over the windows
// above its host, such as a page in front of a web view's page: it draws
// and takes the mouse only where the host shows. GTK draws a window of a
// widget itself, so the window's shape would not clip the drawing.
bool NativeWidgets::Whole(const Hosted& hosted) {
    const CRect rect(hosted.rect);
    return hosted.shown.size() == 1 && CRect(hosted.shown.front()) == CRect(0, 0, rect.Width(), rect.Height());
}

cairo_region_t* NativeWidgets::ShownRegion(const Hosted& hosted) {
    cairo_region_t* region = cairo_region_create();
    for (const RECT& part : hosted.shown) {
        const CRect rect(part);
        const cairo_rectangle_int_t area{rect.left, rect.top, rect.Width(), rect.Height()};
        cairo_region_union_rectangle(region, &area);
    }
    return region;
}

void NativeWidgets::Cut(const Hosted& hosted) {
    if (hosted.shown.empty()) return;
    if (gtk_widget_get_has_window(hosted.widget)) {
        cairo_region_t* region = Whole(hosted) ? nullptr : ShownRegion(hosted);
        gtk_widget_input_shape_combine_region(hosted.widget, region);
        if (region) cairo_region_destroy(region);
    }
    gtk_widget_queue_draw(hosted.widget);
}

NativeWidgets::Hosted* NativeWidgets::HostedOf(void* widget) {
    return static_cast<Hosted*>(g_object_get_data(G_OBJECT(widget), kHostedKey));
}

// GTK draws each handler of "draw" between a save and a restore of the
// context: a clip made before the emission is the one that holds for all.
int NativeWidgets::ClipDrawing(GSignalInvocationHint*, unsigned, const GValue* values, void*) {
    const Hosted* hosted = HostedOf(g_value_get_object(&values[0]));
    if (hosted == nullptr || Whole(*hosted)) return TRUE;
    auto* cr = static_cast<cairo_t*>(g_value_get_boxed(&values[1]));
    for (const RECT& part : hosted->shown) {
        const CRect rect(part);
        cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    }
    cairo_clip(cr);
    return TRUE;
}

int NativeWidgets::ChildPosition(GtkOverlay*, GtkWidget* widget, cairo_rectangle_int_t* allocation, void*) {
    const Hosted* hosted = HostedOf(widget);
    if (hosted == nullptr) return FALSE;
    const CRect rect(hosted->rect);
    *allocation = {rect.left, rect.top, rect.Width(), rect.Height()};
    return TRUE;
}

// The widget went with its top-level window.
void NativeWidgets::WidgetDestroyed(GtkWidget* widget, void*) {
    Hosted* hosted = HostedOf(widget);
    if (hosted == nullptr) return;
    g_object_set_data(G_OBJECT(widget), kHostedKey, nullptr);
    hosted->widget = nullptr;
    g_object_unref(widget);
}

}  // namespace plat::detail
