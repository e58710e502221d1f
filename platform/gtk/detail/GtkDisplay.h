#pragma once
// Everything the display thread keeps: our native windows, the pointer,
// cursors, the clipboard, foreign native children, hot-key grabs and tray
// icons. Made on the display thread once GTK has the X display; when the
// display goes away the program runs its flush hooks and ends.

#include "platform/gtk/detail/ClipboardBridge.h"
#include "platform/gtk/detail/CursorShapes.h"
#include "platform/gtk/detail/HotKeyGrabs.h"
#include "platform/gtk/detail/NativeWidgets.h"
#include "platform/gtk/detail/PointerControl.h"
#include "platform/gtk/detail/TopLevelWindowTable.h"
#include "platform/gtk/detail/TrayIcons.h"

namespace plat::detail {

class GtkDisplay {
public:
    // Display thread. Null when no X display can be opened.
    static GtkDisplay* Open();

    TopLevelWindowTable& Windows() { return windows_; }
    PointerControl& Pointer() { return pointer_; }
    CursorShapes& Cursors() { return cursors_; }
    ClipboardBridge& Clipboard() { return clipboard_; }
    NativeWidgets& Natives() { return natives_; }
    HotKeyGrabs& HotKeys() { return hotKeys_; }
    TrayIcons& Trays() { return trays_; }

private:
    GtkDisplay() = default;

    TopLevelWindowTable windows_;
    PointerControl pointer_;
    CursorShapes cursors_;
    ClipboardBridge clipboard_;
    NativeWidgets natives_{windows_};
    HotKeyGrabs hotKeys_;
    TrayIcons trays_;
};

}  // namespace plat::detail
