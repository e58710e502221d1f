#pragma once
// The text side of a device context for one call: the selected font
// realised at the DC's scale, shaping in that font, and text lengths
// between device pixels and logical units.

#include <memory>
#include <string_view>

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/ShapedText.h"
#include "platform/gdi/detail/TextFont.h"

namespace plat::detail {

class DcText {
public:
    explicit DcText(DeviceContext& dc);

    DeviceContext& Dc() const { return dc_; }
    const TextFont& Font() const { return *font_; }
    const LOGFONT& Logical() const { return logical_; }
    std::shared_ptr<const ShapedText> Shape(std::string_view gbk) const;

    int ToLogicalWidth(int device) const { return dc_.State().mapping.ToLogicalWidth(device); }
    int ToLogicalHeight(int device) const { return dc_.State().mapping.ToLogicalHeight(device); }
    int ToDeviceWidth(int logical) const { return dc_.State().mapping.ToDeviceWidth(logical); }

private:
    DeviceContext& dc_;
    LOGFONT logical_;
    std::shared_ptr<const TextFont> font_;
};

}  // namespace plat::detail
