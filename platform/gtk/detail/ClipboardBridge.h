#pragma once
// The desktop's clipboard and ours (display thread only): what the program
// puts on its clipboard is offered to other programs (text as UTF-8 text,
// HTML, bitmaps as images of any type they ask for, our registered formats
// by name), and what another program puts there (text, HTML, a PNG or else
// a BMP image as its bytes, our registered formats) replaces the program's
// clipboard once every type we take has arrived.

#include "platform/win/ClipboardContents.h"

typedef struct _GtkClipboard GtkClipboard;
typedef struct _GtkSelectionData GtkSelectionData;
typedef union _GdkEvent GdkEvent;
typedef struct _GdkAtom* GdkAtom;

namespace plat::detail {

class ClipboardBridge {
public:
    ClipboardBridge();
    ClipboardBridge(const ClipboardBridge&) = delete;
    ClipboardBridge& operator=(const ClipboardBridge&) = delete;

    void Offer(const ClipboardContents& contents);

private:
    struct Offered;
    struct Fetching;
    struct Request;

    static void Provide(GtkClipboard* clipboard, GtkSelectionData* data, unsigned info, void* offered);
    static void Withdraw(GtkClipboard* clipboard, void* offered);
    static void OwnerChanged(GtkClipboard* clipboard, GdkEvent* event, void* self);
    // Asks the desktop's clipboard for everything we take.
    void Fetch();
    static void TargetsArrived(GtkClipboard* clipboard, GdkAtom* targets, int count, void* fetch);
    static void TextArrived(GtkClipboard* clipboard, const char* text, void* request);
    static void BytesArrived(GtkClipboard* clipboard, GtkSelectionData* data, void* request);
    static void Arrived(Request* request, std::string bytes, bool ok);
    // One answer (or the asking itself) is done; the last one delivers.
    static void Settle(Fetching* fetch);

    GtkClipboard* clipboard_;
    // The desktop's clipboard holds what the program offered.
    bool offering_ = false;
    // Counts fetches and offers, so a slow fetch cannot overwrite newer
    // contents.
    unsigned generation_ = 0;
};

}  // namespace plat::detail
