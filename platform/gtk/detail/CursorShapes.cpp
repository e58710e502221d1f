/*
 * Makes GDK cursors from cursor images and keeps them in made_ by handle, so each handle's shape
 * is built once. Handle 0 gives a blank cursor, a standard id gives a named shape of the cursor
 * theme, and other images become a cursor from their pixels.
 */
#include "platform/gtk/detail/CursorShapes.h"

#include "platform/gtk/detail/IconPixbuf.h"

#include "platform/gdi/IconApi.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

struct ThemeCursor {
    LPCSTR id;
    const char* name;
};

const ThemeCursor kThemeCursors[] = {
    {IDC_ARROW, "default"},         {IDC_IBEAM, "text"},          {IDC_WAIT, "wait"},
    {IDC_CROSS, "crosshair"},       {IDC_UPARROW, "sb_up_arrow"}, {IDC_SIZENWSE, "nwse-resize"},
    {IDC_SIZENESW, "nesw-resize"},  {IDC_SIZEWE, "ew-resize"},    {IDC_SIZENS, "ns-resize"},
    {IDC_SIZEALL, "move"},          {IDC_NO, "not-allowed"},      {IDC_HAND, "pointer"},
    {IDC_APPSTARTING, "progress"},  {IDC_HELP, "help"},
};

GdkCursor* ThemeShape(GdkDisplay* display, int standardId) {
    for (const ThemeCursor& cursor : kThemeCursors) {
        // The IDC_ values are integers in pointer form, so they are compared as numbers and never
        // read as strings.
        if (reinterpret_cast<std::uintptr_t>(cursor.id) != static_cast<std::uintptr_t>(standardId)) continue;
        if (GdkCursor* shape = gdk_cursor_new_from_name(display, cursor.name)) return shape;
    }
    // Reached for an id not in the table and for a shape the theme lacks.
    return gdk_cursor_new_from_name(display, "default");
}

GdkCursor* PictureShape(GdkDisplay* display, const CursorImage& image) {
    GdkPixbuf* pixbuf = IconPixbuf(image);
    if (!pixbuf) return nullptr;
    GdkCursor* shape = gdk_cursor_new_from_pixbuf(display, pixbuf, image.hotSpot.x, image.hotSpot.y);
    // The new cursor holds what it needs, so our reference to the pixbuf is dropped.
    g_object_unref(pixbuf);
    return shape;
}

}  // namespace

CursorShapes::~CursorShapes() {
    for (auto& [handle, shape] : made_) {
        // A shape that could not be made is stored as null.
        if (shape) g_object_unref(shape);
    }
}

GdkCursor* CursorShapes::Shape(const CursorImage& image) {
    auto found = made_.find(image.handle);
    // The map keeps the reference, so callers must not release the shape. A stored null is
    // returned too, and a failed shape is not tried again.
    if (found != made_.end()) return found->second;
    GdkDisplay* display = gdk_display_get_default();
    GdkCursor* shape = !image.handle        ? gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR)
                       : image.standardId ? ThemeShape(display, image.standardId)
                                          : PictureShape(display, image);
    made_[image.handle] = shape;
    return shape;
}

}  // namespace plat::detail
