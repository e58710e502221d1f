#pragma once
// A cursor as the display shows it, taken from our cursor object on the
// thread that set it: hidden, one of the system shapes (by IDC_ value), or
// a picture of our own with its hot spot.

#include <cstdint>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

struct CursorImage {
    // The cursor's handle value; 0 hides the pointer.
    DWORD handle = 0;
    int standardId = 0;
    int width = 0;
    int height = 0;
    POINT hotSpot{};
    // Non-premultiplied RGBA bytes, row by row.
    std::vector<std::uint8_t> rgba;

    static CursorImage Of(HCURSOR cursor);
};

}  // namespace plat::detail
