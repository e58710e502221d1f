#include "platform/gtk/detail/TopLevelWindow.h"

#include "platform/gtk/detail/IconPixbuf.h"

#include <algorithm>
#include <utility>

#include "platform/base/CRect.h"
#include "platform/gtk/detail/PointerInput.h"
#include "platform/gtk/detail/PresentedPixels.h"
#include "platform/win/InputRouter.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinMessages.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plat::detail {

namespace {

// GTK picks a visual fit for GL with a colormap of its own, which the
// window manager installs only while one of our windows has the focus:
// where one colormap is installed at a time our windows turn black once
// another program is active. The screen's default visual shares the
// default colormap.
GdkVisual* ScreenDefaultVisual(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    return gdk_x11_screen_lookup_visual(
        screen, XVisualIDFromVisual(DefaultVisualOfScreen(gdk_x11_screen_get_xscreen(screen))));
}

}  // namespace

struct TopLevelSignals {
    static void Realized(GtkWidget*, TopLevelWindow* self) {
        self->keys_.Text().SetClientWindow(gtk_widget_get_window(self->window_));
        self->ApplyCursor();
    }

    static void Unrealized(GtkWidget*, TopLevelWindow* self) { self->keys_.Text().SetClientWindow(nullptr); }

    // Keys belong to a foreign native child while it has the focus.
    static gboolean Key(GtkWidget*, GdkEventKey* event, TopLevelWindow* self) {
        if (self->nativeFocused_ && self->nativeTakesKeys_) return FALSE;
        if (event->type == GDK_KEY_PRESS) {
            self->keys_.Press(*event);
        } else {
            self->keys_.Release(*event);
        }
        return TRUE;
    }

    static gboolean Focus(GtkWidget*, GdkEventFocus* event, TopLevelWindow* self) {
        if (event->in) {
            self->keys_.FocusGained();
        } else {
            self->keys_.FocusLost();
        }
        return FALSE;
    }

    // A window the desktop has not mapped yet is not one it can activate:
    // the activation asked for meanwhile waits for the map.
    static gboolean Mapped(GtkWidget*, GdkEvent*, TopLevelWindow* self) {
        self->mapped_ = true;
        if (std::exchange(self->activateOnMap_, false)) {
            self->Present();
            self->presentedLate_();
        }
        return FALSE;
    }

    static gboolean Unmapped(GtkWidget*, GdkEvent*, TopLevelWindow* self) {
        self->mapped_ = false;
        return FALSE;
    }

    // The desktop's close command goes through our system command.
    static gboolean Delete(GtkWidget*, GdkEvent*, TopLevelWindow* self) {
        PostMessage(self->hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }

    // The event's position is the frame's when a window manager framed
    // the window; the window's own lies on the screen at its origin.
    static gboolean Configure(GtkWidget* widget, GdkEventConfigure* event, TopLevelWindow* self) {
        int x = event->x;
        int y = event->y;
        if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_get_origin(window, &x, &y);
        self->Configured({x, y, x + event->width, y + event->height});
        return FALSE;
    }

    // Through an image the X server shares: cairo puts it on the screen
    // without copying it again.
    static gboolean Draw(GtkWidget* widget, cairo_t* cr, TopLevelWindow* self) {
        const auto make = [widget](int width, int height) {
            return gdk_window_create_similar_image_surface(gtk_widget_get_window(widget), CAIRO_FORMAT_RGB24, width,
                                                           height, 1);
        };
        return self->pixels_->PaintOn(cr, make) ? TRUE : FALSE;
    }

    static gboolean Button(GtkWidget*, GdkEventButton* event, TopLevelWindow* self) {
        if (event->type == GDK_BUTTON_PRESS) self->ReclaimFocus();
        RouteButton(*event);
        return TRUE;
    }

    static gboolean Motion(GtkWidget*, GdkEventMotion* event, void*) {
        RouteMotion(*event);
        return TRUE;
    }

    static gboolean Scroll(GtkWidget*, GdkEventScroll* event, void*) {
        RouteScroll(*event);
        return TRUE;
    }

    static gboolean Crossing(GtkWidget*, GdkEventCrossing* event, void*) {
        RouteCrossing(*event);
        return FALSE;
    }
};

TopLevelWindow::TopLevelWindow(HWND hwnd, const TopLevelTraits& traits, TopLevelWindow* owner,
                               std::shared_ptr<PresentedPixels> pixels, std::function<void()> presentedLate)
    : hwnd_(hwnd),
      popup_(traits.popup),
      window_(gtk_window_new(traits.popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL)),
      overlay_(gtk_overlay_new()),
      area_(gtk_drawing_area_new()),
      pixels_(std::move(pixels)),
      presentedLate_(std::move(presentedLate)) {
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_widget_set_visual(window_, ScreenDefaultVisual(window_));
    // We draw the frame and decide activation ourselves.
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_focus_on_map(window, FALSE);
    if (traits.noActivate) gtk_window_set_accept_focus(window, FALSE);
    if (owner) gtk_window_set_transient_for(window, GTK_WINDOW(owner->window_));
    gtk_window_set_title(window, traits.title.c_str());
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    gtk_container_add(GTK_CONTAINER(overlay_), area_);
    gtk_container_add(GTK_CONTAINER(window_), overlay_);
    gtk_widget_show_all(overlay_);
    ConnectSignals();
    Place(traits.screenRect);
}

TopLevelWindow::~TopLevelWindow() {
    gtk_widget_destroy(window_);
    pixels_->DropImage();
}

void TopLevelWindow::ConnectSignals() {
    g_signal_connect(window_, "realize", G_CALLBACK(&TopLevelSignals::Realized), this);
    g_signal_connect(window_, "unrealize", G_CALLBACK(&TopLevelSignals::Unrealized), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(&TopLevelSignals::Key), this);
    g_signal_connect(window_, "key-release-event", G_CALLBACK(&TopLevelSignals::Key), this);
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(&TopLevelSignals::Focus), this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(&TopLevelSignals::Focus), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(&TopLevelSignals::Mapped), this);
    g_signal_connect(window_, "unmap-event", G_CALLBACK(&TopLevelSignals::Unmapped), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(&TopLevelSignals::Delete), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(&TopLevelSignals::Configure), this);
    g_signal_connect(area_, "draw", G_CALLBACK(&TopLevelSignals::Draw), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(&TopLevelSignals::Button), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(&TopLevelSignals::Button), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(&TopLevelSignals::Motion), nullptr);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(&TopLevelSignals::Scroll), nullptr);
    g_signal_connect(area_, "enter-notify-event", G_CALLBACK(&TopLevelSignals::Crossing), nullptr);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(&TopLevelSignals::Crossing), nullptr);
}

bool TopLevelWindow::IsShown() const { return gtk_widget_get_visible(window_) != FALSE; }

void TopLevelWindow::Place(const RECT& screenRect) {
    const CRect rect(screenRect);
    const CRect sized(rect.TopLeft(), CSize(std::max(rect.Width(), 1), std::max(rect.Height(), 1)));
    placed_ = sized;
    // The window manager following the desktop: the window is there already.
    const auto echo =
        std::find_if(reported_.begin(), reported_.end(), [&](const RECT& reported) { return CRect(reported) == sized; });
    if (echo != reported_.end()) {
        reported_.erase(reported_.begin(), echo + 1);
        return;
    }
    gtk_window_move(GTK_WINDOW(window_), sized.left, sized.top);
    gtk_window_resize(GTK_WINDOW(window_), sized.Width(), sized.Height());
}

void TopLevelWindow::Configured(const RECT& screenRect) {
    // Before it shows the window is only where GTK keeps it.
    if (!gtk_widget_get_mapped(window_)) return;
    // News is a change from where the window table has the window, such
    // as a move back to where we last put it.
    const CRect rect(screenRect);
    if (rect == CRect(placed_)) return;
    placed_ = rect;
    reported_.push_back(rect);
    InputRouter::Placed(hwnd_, rect);
}

void TopLevelWindow::Show(bool visible) { gtk_widget_set_visible(window_, visible); }

void TopLevelWindow::Shape(const RECT* visible) {
    if (!visible) {
        gtk_widget_shape_combine_region(window_, nullptr);
        return;
    }
    const CRect part(*visible);
    const cairo_rectangle_int_t area{part.left, part.top, std::max(part.Width(), 0), std::max(part.Height(), 0)};
    cairo_region_t* region = cairo_region_create_rectangle(&area);
    gtk_widget_shape_combine_region(window_, region);
    cairo_region_destroy(region);
}

void TopLevelWindow::SetTitle(const std::string& utf8) { gtk_window_set_title(GTK_WINDOW(window_), utf8.c_str()); }

void TopLevelWindow::SetIcon(const CursorImage& picture) {
    GdkPixbuf* pixbuf = picture.rgba.empty() ? nullptr : IconPixbuf(picture);
    gtk_window_set_icon(GTK_WINDOW(window_), pixbuf);
    if (pixbuf) g_object_unref(pixbuf);
}

void TopLevelWindow::Activate() {
    if (popup_) return;
    // Asked before the window shows (a dialog activated as it is made) or
    // before the desktop mapped it, the activation would be lost.
    activateOnMap_ = !mapped_;
    if (mapped_) Present();
}

void TopLevelWindow::Deactivated() { activateOnMap_ = false; }

void TopLevelWindow::Present() {
    gtk_window_present_with_time(GTK_WINDOW(window_),
                                 gdk_x11_display_get_user_time(gtk_widget_get_display(window_)));
}

void TopLevelWindow::Raise(bool topmost) {
    if (!popup_) gtk_window_set_keep_above(GTK_WINDOW(window_), topmost);
    GdkWindow* window = gtk_widget_get_window(window_);
    if (window && IsShown()) gdk_window_raise(window);
}

void TopLevelWindow::ShowPresented() {
    // Drawn at the next frame of the window's frame clock.
    for (const RECT& area : pixels_->TakeDamage()) {
        const CRect rect(area);
        gtk_widget_queue_draw_area(area_, rect.left, rect.top, rect.Width(), rect.Height());
    }
}

void TopLevelWindow::RepaintNow(const RECT& screenArea) {
    CRect area;
    GdkWindow* window = gtk_widget_get_window(window_);
    if (!window || !IsShown() || !area.IntersectRect(&placed_, &screenArea)) return;
    area.OffsetRect(-placed_.left, -placed_.top);
    gtk_widget_queue_draw_area(area_, area.left, area.top, area.Width(), area.Height());
    // GTK draws at its next frame otherwise, after a screen grab or a
    // command that is already waiting.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void TopLevelWindow::SetCursor(GdkCursor* cursor) {
    cursor_ = cursor;
    ApplyCursor();
}

void TopLevelWindow::PlaceCaret(const RECT& caret) { keys_.Text().SetCaret(caret); }

void TopLevelWindow::ApplyCursor() {
    if (GdkWindow* window = gtk_widget_get_window(window_)) gdk_window_set_cursor(window, cursor_);
}

void TopLevelWindow::FocusNative(GtkWidget* widget, bool takesKeys) {
    nativeFocused_ = true;
    nativeTakesKeys_ = takesKeys;
    gtk_widget_grab_focus(widget);
}

void TopLevelWindow::ReclaimFocus() {
    if (!nativeFocused_) return;
    nativeFocused_ = false;
    gtk_window_set_focus(GTK_WINDOW(window_), nullptr);
}

}  // namespace plat::detail
