/*
 * Keeps one GTK status icon for each pair of window and id and turns its button events into mouse
 * messages. Show makes the icon on first use and afterwards only changes its picture and tip. Each
 * icon carries a heap copy of its key, from which OnTrayButton learns whom to tell.
 */
#include "platform/gtk/detail/TrayIcons.h"

#include "platform/gtk/detail/IconPixbuf.h"

#include "platform/win/NotifyIconApi.h"
#include "platform/win/WinMessages.h"

#include <gtk/gtk.h>

// GTK's status icon is deprecated in favour of desktop-specific
// notifiers, but it is the one that reports mouse buttons.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace plat::detail {
namespace {

// The mouse message of a button event; 0 for one that has none.
UINT TrayMouseMessage(const GdkEventButton& event) {
    UINT down = 0;
    switch (event.button) {
        case 1: down = WM_LBUTTONDOWN; break;
        case 2: down = WM_MBUTTONDOWN; break;
        case 3: down = WM_RBUTTONDOWN; break;
        default: return 0;
    }
    // Each button's messages follow in the order down, up, double click.
    switch (event.type) {
        case GDK_BUTTON_PRESS: return down;
        // For the right button WM_RBUTTONDOWN is 0x0204, so a release gives 0x0205 and a double
        // click 0x0206.
        case GDK_BUTTON_RELEASE: return down + 1;
        case GDK_2BUTTON_PRESS: return down + 2;
        default: return 0;
    }
}

gboolean OnTrayButton(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
    const auto* key = static_cast<const std::pair<HWND, UINT>*>(data);
    if (const UINT message = TrayMouseMessage(*event)) DeliverTrayMouse(key->first, key->second, message);
    return FALSE;
}

// Returns a reference the caller must drop. An empty picture becomes a transparent one of 16 by
// 16, so the icon still has an image to show.
GdkPixbuf* TrayPicture(const CursorImage& picture) {
    if (picture.rgba.empty()) {
        GdkPixbuf* empty = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
        gdk_pixbuf_fill(empty, 0);
        return empty;
    }
    return IconPixbuf(picture);
}

}  // namespace

TrayIcons::~TrayIcons() {
    for (auto& [key, icon] : icons_) Destroy(icon);
}

GtkStatusIcon* TrayIcons::Make(const Key& key) {
    GtkStatusIcon* icon = gtk_status_icon_new();
    // Both handlers share this copy, so it is freed with the icon and not with either connection.
    auto* data = new Key(key);
    for (const char* signal : {"button-press-event", "button-release-event"}) {
        g_signal_connect(icon, signal, G_CALLBACK(OnTrayButton), data);
    }
    g_object_set_data_full(G_OBJECT(icon), "jolenstar-key", data, +[](gpointer p) { delete static_cast<Key*>(p); });
    return icon;
}

void TrayIcons::Show(HWND hwnd, UINT id, const CursorImage& picture, const std::string& tip) {
    // A new key gets a null entry here, which the next line fills through the reference.
    GtkStatusIcon*& icon = icons_[{hwnd, id}];
    if (!icon) icon = Make({hwnd, id});
    GdkPixbuf* pixbuf = TrayPicture(picture);
    gtk_status_icon_set_from_pixbuf(icon, pixbuf);
    g_object_unref(pixbuf);
    gtk_status_icon_set_tooltip_text(icon, tip.c_str());
    gtk_status_icon_set_visible(icon, TRUE);
}

void TrayIcons::Remove(HWND hwnd, UINT id) {
    auto it = icons_.find({hwnd, id});
    if (it == icons_.end()) return;
    Destroy(it->second);
    icons_.erase(it);
}

void TrayIcons::Destroy(GtkStatusIcon* icon) {
    // Hidden first, so it leaves the tray even if something else still holds a reference.
    gtk_status_icon_set_visible(icon, FALSE);
    g_object_unref(icon);
}

}  // namespace plat::detail

G_GNUC_END_IGNORE_DEPRECATIONS
