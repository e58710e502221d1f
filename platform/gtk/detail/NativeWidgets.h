#pragma once
// Foreign native children (display thread only): the widget hosted for a
// window of ours lies over our pixels at that window's rectangle in its
// top-level window, shows while the window shows, and takes the keys once
// the window has the focus; or, for a widget that takes its input through
// its window, gets the keys and the right button its window passes on.

#include <map>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkOverlay GtkOverlay;
typedef struct _cairo_rectangle_int cairo_rectangle_int_t;
typedef union _GdkEvent GdkEvent;

namespace plat::detail {

class TopLevelWindowTable;

class NativeWidgets {
public:
    explicit NativeWidgets(TopLevelWindowTable& windows) : windows_(windows) {}
    NativeWidgets(const NativeWidgets&) = delete;
    NativeWidgets& operator=(const NativeWidgets&) = delete;

    // Takes a floating reference to the widget.
    void Host(HWND child, GtkWidget* widget, bool throughWindow);
    void Place(HWND child, HWND topLevel, const RECT& rect, bool visible);
    void Focus(HWND child);
    void Destroy(HWND child);
    void PassKey(HWND child, int vk, bool down, unsigned modifiers, char32_t character);
    void PassButton(HWND child, UINT message, POINT client, unsigned modifiers);

private:
    struct Hosted {
        GtkWidget* widget = nullptr;
        HWND topLevel;
        RECT rect{};
        bool visible = false;
        bool throughWindow = false;
    };

    static int ChildPosition(GtkOverlay* overlay, GtkWidget* widget, cairo_rectangle_int_t* allocation, void* self);
    static void WidgetDestroyed(GtkWidget* widget, void* self);
    static int WidgetEvent(GtkWidget* widget, GdkEvent* event, void* self);
    // Gives the widget an event made for it; false when there was none.
    void Deliver(HWND child, GdkEvent* event);

    void Apply(Hosted& hosted);

    TopLevelWindowTable& windows_;
    std::map<HWND, Hosted> hosted_;
    // A button event its window passes on, which the widget takes itself.
    bool passing_ = false;
};

}  // namespace plat::detail
