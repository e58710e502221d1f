#pragma once
// The size of the images of an image list that a control draws beside its
// items; nothing for none.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

SIZE ItemImageSize(HIMAGELIST images);

}  // namespace plat::detail
