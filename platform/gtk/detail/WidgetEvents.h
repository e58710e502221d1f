#pragma once
// The display events a hosted widget gets when its window passes a key or
// a button on (display thread only): made from the message the window
// took, so a key its thread changed reaches the widget as changed.

#include "platform/base/WinStructs.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace plat::detail {

// Null when the key gives nothing the display knows or the widget has no
// window yet. Free with gdk_event_free.
GdkEvent* MakeWidgetKeyEvent(GtkWidget* widget, int vk, bool down, unsigned modifiers, char32_t character);
GdkEvent* MakeWidgetButtonEvent(GtkWidget* widget, UINT message, POINT client, unsigned modifiers);

}  // namespace plat::detail
