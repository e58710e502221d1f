#pragma once
// Everything the display thread keeps: our native windows, the pointer,
// cursors, the clipboard and foreign native children. Made on the display
// thread once GTK has the X display; when the display goes away the
// program runs its flush hooks and ends.

#include "platform/gtk/detail/ClipboardBridge.h"
#include "platform/gtk/detail/CursorShapes.h"
#include "platform/gtk/detail/NativeWidgets.h"
#include "platform/gtk/detail/PointerControl.h"
#include "platform/gtk/detail/TopLevelWindowTable.h"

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

private:
    GtkDisplay() = default;

    TopLevelWindowTable windows_;
    PointerControl pointer_;
    CursorShapes cursors_;
    ClipboardBridge clipboard_;
    NativeWidgets natives_{windows_};
};

}  // namespace plat::detail
