#pragma once
// A font: the logical description it was created from. It is realised for
// a device size only when text is measured or drawn.

#include <string_view>

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

class GdiFont : public GdiObjectBase {
public:
    explicit GdiFont(const LOGFONT& font) : font_(font) {}

    UINT Type() const override;
    int Describe(int size, void* out) const override;

    const LOGFONT& Font() const { return font_; }

    // Copies a face name into a description, cut to fit.
    static void SetFace(LOGFONT& font, std::string_view face);

private:
    LOGFONT font_;
};

}  // namespace plat::detail
