#pragma once
// Other image formats: PNG written through Cairo; GIF, JPEG, PNG and BMP
// read through gdk-pixbuf (the first frame of an animation; transparent
// pixels keep their stored colour).

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Handle.h"

namespace plat {

std::optional<std::string> EncodePng(HBITMAP bitmap);
bool SavePngFile(std::string_view path, HBITMAP bitmap);

// A colour bitmap, or null when the bytes are no image we read or the
// image is too large.
HBITMAP DecodeImage(std::string_view bytes);
HBITMAP LoadImageFile(std::string_view path);

}  // namespace plat
