#pragma once
// Foreign native children (display thread only): the widget hosted for a
// window of ours lies over our pixels at that window's rectangle in its
// top-level window, shows where the window shows (not where windows lie
// over it), and takes the keys once the window has the focus; or, for a
// widget that takes its input through its window, gets the keys and the
// right button its window passes on.

#include <map>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkOverlay GtkOverlay;
typedef struct _cairo_rectangle_int cairo_rectangle_int_t;
typedef struct _cairo_region cairo_region_t;
typedef struct _GSignalInvocationHint GSignalInvocationHint;
typedef struct _GValue GValue;
typedef union _GdkEvent GdkEvent;

namespace plat::detail {

class TopLevelWindowTable;

class NativeWidgets {
public:
    explicit NativeWidgets(TopLevelWindowTable& windows) : windows_(windows) {}
    ~NativeWidgets();
    NativeWidgets(const NativeWidgets&) = delete;
    NativeWidgets& operator=(const NativeWidgets&) = delete;

    // Takes a floating reference to the widget.
    void Host(HWND child, GtkWidget* widget, bool throughWindow);
    void Place(HWND child, HWND topLevel, const RECT& rect, const std::vector<RECT>& shown);
    void Focus(HWND child);
    void Destroy(HWND child);
    void PassKey(HWND child, int vk, bool down, unsigned modifiers, char32_t character);
    void PassButton(HWND child, UINT message, POINT client, unsigned modifiers);

private:
    struct Hosted {
        GtkWidget* widget = nullptr;
        HWND topLevel;
        RECT rect{};
        // In the widget's coordinates; none while it is hidden.
        std::vector<RECT> shown;
        bool throughWindow = false;
    };

    // The entry of a hosted widget; null for any other.
    static Hosted* HostedOf(void* widget);
    static int ChildPosition(GtkOverlay* overlay, GtkWidget* widget, cairo_rectangle_int_t* allocation, void* self);
    static void WidgetDestroyed(GtkWidget* widget, void* self);
    // An emission hook of "draw": clips a hosted widget's drawing.
    static int ClipDrawing(GSignalInvocationHint* hint, unsigned count, const GValue* values, void* self);
    static int WidgetEvent(GtkWidget* widget, GdkEvent* event, void* self);
    // Gives the widget an event made for it; false when there was none.
    void Deliver(HWND child, GdkEvent* event);

    void Apply(Hosted& hosted);
    // Cuts the widget to the parts that show.
    static void Cut(const Hosted& hosted);
    static bool Whole(const Hosted& hosted);
    // Owned by the caller.
    static cairo_region_t* ShownRegion(const Hosted& hosted);

    TopLevelWindowTable& windows_;
    std::map<HWND, Hosted> hosted_;
    // A button event its window passes on, which the widget takes itself.
    bool passing_ = false;
    unsigned long clipHook_ = 0;
};

}  // namespace plat::detail
