/*
 * Answers type and description queries for a font and writes face names into LOGFONT records.
 */
#include "platform/gdi/detail/GdiFont.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

UINT GdiFont::Type() const { return OBJ_FONT; }

int GdiFont::Describe(int size, void* out) const { return DescribeAs(font_, size, out); }

// At most LF_FACESIZE - 1 bytes are copied, so the terminator always fits; bytes after it keep
// their old values.
void GdiFont::SetFace(LOGFONT& font, std::string_view face) {
    std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, face.data(), length);
    font.lfFaceName[length] = '\0';
}

}  // namespace plat::detail
