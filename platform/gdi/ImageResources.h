#pragma once
// The program's bitmap, cursor and icon resources by id. The resources library
// registers how each is made at static initialisation; the program has one
// module of resources, so any instance handle finds them.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat {

class ImageResources {
public:
    using BitmapMaker = HBITMAP (*)();
    using CursorMaker = HCURSOR (*)();
    using IconMaker = HICON (*)();

    // An id already present keeps its first maker.
    static void RegisterBitmap(UINT id, BitmapMaker make);
    static void RegisterCursor(UINT id, CursorMaker make);
    static void RegisterIcon(UINT id, IconMaker make);
    // A new bitmap, which the caller deletes; null when the id has none.
    static HBITMAP MakeBitmap(UINT id);
    // The cursor, made on first use and shared from then on; null when the
    // id has none.
    static HCURSOR Cursor(UINT id);
    // The icon, made on first use and shared from then on; null when the
    // id has none.
    static HICON Icon(UINT id);
};

}  // namespace plat

// A new bitmap of the resource (MAKEINTRESOURCE id); null when there is none.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
