#pragma once
// A picture of ours as a GDK pixbuf, for window icons, tray icons and
// cursors.

#include "platform/gtk/detail/CursorImage.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace plat::detail {

// A new pixbuf holding its own copy of the pixels (the caller unrefs it);
// null for an empty picture.
GdkPixbuf* IconPixbuf(const CursorImage& picture);

}  // namespace plat::detail
