#pragma once
// Several top-level windows as the screen shows them together, later
// windows over earlier ones, on the workspace colour with a margin: the
// PNG file's bytes of a snapshot of more than one window.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Handle.h"

namespace plat {
class HeadlessBackend;
}

// nullopt when there is no window or the picture cannot be made.
std::optional<std::string> ScreenPicture(const plat::HeadlessBackend& backend, const std::vector<HWND>& windows,
                                         int margin);
