#pragma once
// The system icons and cursors, made on first use and kept for the run.
// The icons (application, stop, question, warning, information) are 32 x
// 32 pictures of our own; the cursors are transparent and carry their
// IDC_ value for the display backend.

#include "platform/base/Handle.h"

namespace plat {

// Null for a value that names no system icon.
HICON SystemIcon(int id);
// Null for a value that names no system cursor.
HCURSOR SystemCursor(int id);

}  // namespace plat
