#pragma once
// The screen's pixels as the X server has them (display thread).

#include <memory>

#include "platform/base/WinStructs.h"

namespace plat {
class Surface;
}  // namespace plat

namespace plat::detail {

class ScreenGrab {
public:
    // Null when the area cannot be read.
    static std::shared_ptr<Surface> Read(const RECT& area);
};

}  // namespace plat::detail
