#pragma once
// Other image formats: PNG written through Cairo; GIF, JPEG and PNG read
// through gdk-pixbuf (the first frame of an animation; transparent pixels
// keep their stored colour), BMP through our own checked reader.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Handle.h"

namespace plat {

std::optional<std::string> EncodePng(HBITMAP bitmap);
bool SavePngFile(std::string_view path, HBITMAP bitmap);

// A bitmap, or null when the bytes are no image we read or the image has
// more than 4096 x 4096 pixels: the bytes come from files and other
// programs, so images get less room than drawing surfaces.
HBITMAP DecodeImage(std::string_view bytes);
HBITMAP LoadImageFile(std::string_view path);

}  // namespace plat
