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

}  // namespace

void NativeWidgets::Host(HWND child, GtkWidget* widget, bool throughWindow) {
    Hosted& hosted = hosted_[child];
    if (hosted.widget) gtk_widget_destroy(hosted.widget);
    hosted.widget = widget;
    hosted.throughWindow = throughWindow;
    g_object_ref_sink(widget);
    g_signal_connect(widget, "destroy", G_CALLBACK(&NativeWidgets::WidgetDestroyed), this);
    // "event" comes before the widget's own handlers of each kind.
    if (throughWindow) {
        gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        g_signal_connect(widget, "event", G_CALLBACK(&NativeWidgets::WidgetEvent), this);
    }
    Apply(hosted);
}

void NativeWidgets::Place(HWND child, HWND topLevel, const RECT& rect, bool visible) {
    Hosted& hosted = hosted_[child];
    hosted.topLevel = topLevel;
    hosted.rect = rect;
    hosted.visible = visible;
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
    gtk_widget_set_visible(hosted.widget, hosted.visible);
    gtk_widget_queue_resize(hosted.widget);
}

int NativeWidgets::ChildPosition(GtkOverlay*, GtkWidget* widget, cairo_rectangle_int_t* allocation, void* self) {
    for (const auto& [child, hosted] : static_cast<NativeWidgets*>(self)->hosted_) {
        if (hosted.widget != widget) continue;
        const CRect rect(hosted.rect);
        *allocation = {rect.left, rect.top, rect.Width(), rect.Height()};
        return TRUE;
    }
    return FALSE;
}

// The widget went with its top-level window.
void NativeWidgets::WidgetDestroyed(GtkWidget* widget, void* self) {
    for (auto& [child, hosted] : static_cast<NativeWidgets*>(self)->hosted_) {
        if (hosted.widget != widget) continue;
        hosted.widget = nullptr;
        g_object_unref(widget);
    }
}

}  // namespace plat::detail
