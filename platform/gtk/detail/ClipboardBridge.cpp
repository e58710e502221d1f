/*
 * Carries clipboard contents both ways between the program and the desktop. Offer registers the
 * contents with GTK, which calls Provide when someone asks for them and Withdraw when they are
 * replaced or cleared. In the other direction, OwnerChanged starts a Fetch: TargetsArrived asks
 * for each type of interest, Arrived stores every answer in its slot, and Settle delivers the
 * whole set after the last one. Offers and fetches both advance generation_, so only the newest
 * fetch may deliver.
 */
#include "platform/gtk/detail/ClipboardBridge.h"

#include <optional>
#include <vector>

#include "platform/win/Clipboard.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

enum class ItemKind { Text, Image, Bytes };

// HTML and registered formats fall to Bytes and pass through unconverted.
ItemKind KindOf(const ClipboardItem& item) {
    if (item.type == kUtf8TextType) return ItemKind::Text;
    if (item.type == kBmpType || item.type == kPngType) return ItemKind::Image;
    return ItemKind::Bytes;
}

// One item can add several targets, all carrying its index, by which Provide finds it again. With
// text at 0 and a PNG at 1, a request for another image type GTK can write also arrives with 1.
void AddTargets(GtkTargetList* list, const ClipboardItem& item, guint index) {
    switch (KindOf(item)) {
    case ItemKind::Text: gtk_target_list_add_text_targets(list, index); break;
    case ItemKind::Image: gtk_target_list_add_image_targets(list, index, TRUE); break;
    case ItemKind::Bytes: gtk_target_list_add(list, gdk_atom_intern(item.type.c_str(), FALSE), 0, index); break;
    }
}

// Null when the bytes are no image gdk-pixbuf reads.
GdkPixbuf* DecodePixbuf(const std::string& bytes) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool read = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                                              nullptr) &&
                      gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // The loader owns the pixbuf, so this reference keeps it alive past the unref below; the
    // caller has to release it.
    if (pixbuf) g_object_ref(pixbuf);
    // A loader has to be closed before its last reference goes, and a failed write skipped the
    // close above.
    if (!read) gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    return pixbuf;
}

bool HasTarget(GdkAtom* targets, int count, const char* name) {
    // Atoms are interned, so equal names give equal atoms and no strings need comparing.
    const GdkAtom wanted = gdk_atom_intern(name, FALSE);
    for (int i = 0; i < count; ++i) {
        if (targets[i] == wanted) return true;
    }
    return false;
}

}  // namespace

// The offer's own copy of the contents, handed to GTK and deleted in Withdraw.
struct ClipboardBridge::Offered {
    ClipboardBridge* bridge;
    ClipboardContents contents;
};

// The state shared by all questions of one fetch; Settle deletes it after the last answer.
struct ClipboardBridge::Fetching {
    ClipboardBridge* bridge;
    unsigned generation;
    // The program's clipboard changes seen when the fetch began: a newer
    // change of its own wins over what the fetch brings.
    std::uint64_t sequence;
    int pending = 0;
    // One slot per type asked for, in the order asked.
    std::vector<std::optional<ClipboardItem>> items;
};

// Ties one answer to its slot in the fetch; Arrived deletes it.
struct ClipboardBridge::Request {
    Fetching* fetch;
    std::size_t slot;
    std::string type;
};

// What the desktop's clipboard holds when we start is the program's too.
ClipboardBridge::ClipboardBridge() : clipboard_(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)) {
    g_signal_connect(clipboard_, "owner-change", G_CALLBACK(&ClipboardBridge::OwnerChanged), this);
    // The signal is connected first, so a change during this fetch starts a newer one.
    Fetch();
}

void ClipboardBridge::Offer(const ClipboardContents& contents) {
    // A fetch still on its way is older than this.
    ++generation_;
    if (contents.empty()) {
        // Clearing makes GTK call Withdraw, which resets offering_. Contents that another program
        // owns are left alone.
        if (offering_) gtk_clipboard_clear(clipboard_);
        return;
    }
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < contents.size(); ++i) AddTargets(list, contents[i], static_cast<guint>(i));
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    auto* offered = new Offered{this, contents};
    // Replacing an earlier offer calls Withdraw for it during this call, which sets offering_ to
    // false; the assignment afterwards makes it true again.
    offering_ = gtk_clipboard_set_with_data(clipboard_, targets, static_cast<guint>(count),
                                            &ClipboardBridge::Provide, &ClipboardBridge::Withdraw, offered);
    // GTK calls Withdraw only for data it accepted, so a refused offer is deleted here.
    if (!offering_) delete offered;
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
}

void ClipboardBridge::Provide(GtkClipboard*, GtkSelectionData* data, unsigned info, void* offered) {
    const ClipboardItem& item = static_cast<Offered*>(offered)->contents.at(info);
    switch (KindOf(item)) {
    case ItemKind::Text:
        gtk_selection_data_set_text(data, item.bytes.data(), static_cast<gint>(item.bytes.size()));
        break;
    case ItemKind::Image:
        // Bytes that cannot be decoded leave the selection data unset, and the asking program gets
        // no image.
        if (GdkPixbuf* pixbuf = DecodePixbuf(item.bytes)) {
            gtk_selection_data_set_pixbuf(data, pixbuf);
            g_object_unref(pixbuf);
        }
        break;
    case ItemKind::Bytes:
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                               reinterpret_cast<const guchar*>(item.bytes.data()),
                               static_cast<gint>(item.bytes.size()));
        break;
    }
}

// Another program took the clipboard, or the program offered new contents.
void ClipboardBridge::Withdraw(GtkClipboard*, void* offered) {
    auto* withdrawn = static_cast<Offered*>(offered);
    withdrawn->bridge->offering_ = false;
    delete withdrawn;
}

void ClipboardBridge::OwnerChanged(GtkClipboard*, GdkEvent*, void* self) {
    auto* bridge = static_cast<ClipboardBridge*>(self);
    // While the program's own offer stands, a fetch would only bring its own contents back.
    if (!bridge->offering_) bridge->Fetch();
}

void ClipboardBridge::Fetch() {
    gtk_clipboard_request_targets(clipboard_, &ClipboardBridge::TargetsArrived,
                                  new Fetching{this, ++generation_, Clipboard::Instance().Sequence(), 0, {}});
}

void ClipboardBridge::TargetsArrived(GtkClipboard* clipboard, GdkAtom* targets, int count, void* fetchData) {
    auto* fetch = static_cast<Fetching*>(fetchData);
    // All slots are made before the first question goes out. With text and a PNG on offer, pending
    // starts at 3: one for each answer and one for the asking, which the Settle at the end takes
    // off.
    std::vector<Request*> requests;
    auto ask = [&](std::string type) {
        requests.push_back(new Request{fetch, fetch->items.size(), std::move(type)});
        fetch->items.emplace_back();
    };
    if (targets && gtk_targets_include_text(targets, count)) ask(std::string(kUtf8TextType));
    if (targets && HasTarget(targets, count, kHtmlType.data())) ask(std::string(kHtmlType));
    // An image is taken as the other program's bytes, decoded later by the
    // program's own checked readers, never by every loader GTK has.
    if (targets && HasTarget(targets, count, kPngType.data())) {
        ask(std::string(kPngType));
    } else if (targets && HasTarget(targets, count, kBmpType.data())) {
        ask(std::string(kBmpType));
    }
    for (int i = 0; targets && i < count; ++i) {
        gchar* name = gdk_atom_name(targets[i]);
        if (std::string_view(name).starts_with(kRegisteredFormatPrefix)) ask(name);
        g_free(name);
    }
    // The asking counts as one answer, so no early answer delivers a part.
    fetch->pending = static_cast<int>(requests.size()) + 1;
    for (Request* request : requests) {
        if (request->type == kUtf8TextType) {
            gtk_clipboard_request_text(clipboard, &ClipboardBridge::TextArrived, request);
        } else {
            gtk_clipboard_request_contents(clipboard, gdk_atom_intern(request->type.c_str(), FALSE),
                                           &ClipboardBridge::BytesArrived, request);
        }
    }
    Settle(fetch);
}

void ClipboardBridge::TextArrived(GtkClipboard*, const char* text, void* request) {
    Arrived(static_cast<Request*>(request), text ? text : "", text != nullptr);
}

void ClipboardBridge::BytesArrived(GtkClipboard*, GtkSelectionData* data, void* request) {
    const guchar* bytes = gtk_selection_data_get_data(data);
    const gint length = gtk_selection_data_get_length(data);
    // A failed transfer has a negative length and leaves its slot empty; zero bytes with valid
    // data still count as an item.
    const bool ok = bytes && length >= 0;
    Arrived(static_cast<Request*>(request), ok ? std::string(reinterpret_cast<const char*>(bytes), length) : "", ok);
}

void ClipboardBridge::Arrived(Request* request, std::string bytes, bool ok) {
    Fetching* fetch = request->fetch;
    if (ok) fetch->items[request->slot] = ClipboardItem{std::move(request->type), std::move(bytes)};
    // The fetch pointer was read out before this, and Settle comes last because it may delete the
    // fetch.
    delete request;
    Settle(fetch);
}

void ClipboardBridge::Settle(Fetching* fetch) {
    if (--fetch->pending > 0) return;
    // An outdated fetch is dropped undelivered but still deleted. A current one delivers its
    // filled slots in the order asked, even if there are none.
    if (fetch->generation == fetch->bridge->generation_) {
        ClipboardContents contents;
        for (auto& item : fetch->items) {
            if (item) contents.push_back(std::move(*item));
        }
        Clipboard::Instance().ReplaceFromDisplay(contents, fetch->sequence);
    }
    delete fetch;
}

}  // namespace plat::detail
