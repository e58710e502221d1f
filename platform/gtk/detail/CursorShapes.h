#pragma once
// Native cursors for our cursors (display thread only), made once per
// cursor: the system shapes from the desktop's cursor theme, ours from
// their pictures, and an invisible one for a hidden pointer.

#include <map>

#include "platform/gtk/detail/CursorImage.h"

typedef struct _GdkCursor GdkCursor;

namespace plat::detail {

class CursorShapes {
public:
    CursorShapes() = default;
    ~CursorShapes();
    CursorShapes(const CursorShapes&) = delete;
    CursorShapes& operator=(const CursorShapes&) = delete;

    // Owned here; null (the parent's cursor) when none could be made.
    GdkCursor* Shape(const CursorImage& image);

private:
    std::map<DWORD, GdkCursor*> made_;
};

}  // namespace plat::detail
