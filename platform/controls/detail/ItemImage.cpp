/*
 * Reads an image list's icon size; a null list and a failed query both give 0 by 0.
 */
#include "platform/controls/detail/ItemImage.h"

#include "platform/gdi/ImageListApi.h"

namespace plat::detail {

SIZE ItemImageSize(HIMAGELIST images) {
    int width = 0, height = 0;
    if (!images || !ImageList_GetIconSize(images, &width, &height)) return {0, 0};
    return {width, height};
}

}  // namespace plat::detail
