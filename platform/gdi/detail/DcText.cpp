#include "platform/gdi/detail/DcText.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/FontEngine.h"
#include "platform/gdi/detail/GdiFont.h"

namespace plat::detail {

LOGFONT SelectedFont(const DeviceContext& dc) {
    if (const auto* font = dynamic_cast<const GdiFont*>(dc.State().font.get())) return font->Font();
    auto& table = GdiObjectTable::Instance();
    return table.FindAs<GdiFont>(table.Stock(SYSTEM_FONT))->Font();
}

// A logical font length in device pixels, keeping its sign; a length
// that is not 0 stays at least one pixel.
template <class Scale>
int DeviceLength(int logical, Scale&& scale) {
    if (logical == 0) return 0;
    int device = std::max(1, scale(std::abs(logical)));
    return logical < 0 ? -device : device;
}

DcText::DcText(DeviceContext& dc) : dc_(dc), logical_(detail::SelectedFont(dc)) {
    const auto& mapping = dc.State().mapping;
    int height =
        detail::DeviceLength(logical_.lfHeight, [&](int v) { return mapping.ToDeviceHeight(v); });
    int width =
        detail::DeviceLength(logical_.lfWidth, [&](int v) { return mapping.ToDeviceWidth(v); });
    font_ = FontEngine::Instance().Realise(logical_, height, width);
}

std::shared_ptr<const ShapedText> DcText::Shape(std::string_view gbk) const {
    return FontEngine::Instance().Shape(*font_, gbk);
}

}  // namespace plat::detail
