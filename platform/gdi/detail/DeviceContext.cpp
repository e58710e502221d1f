#include "platform/gdi/detail/DeviceContext.h"

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"

namespace plat::detail {

template <class T>
GdiSelection<T> StockSelection(int index) {
    auto& table = GdiObjectTable::Instance();
    return GdiSelection<T>(table.FindAs<T>(table.Stock(index)));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateMemory() {
    std::unique_ptr<DeviceContext> dc(new DeviceContext());
    DcState& s = dc->state_;
    s.pen = detail::StockSelection<GdiPen>(BLACK_PEN);
    s.brush = detail::StockSelection<GdiBrush>(WHITE_BRUSH);
    s.palette = detail::StockSelection<GdiPalette>(DEFAULT_PALETTE);
    s.bitmap = detail::StockSelection<GdiBitmap>(DEFAULT_BITMAP);
    s.font = detail::StockSelection<GdiObjectBase>(SYSTEM_FONT);
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateOnSurface(std::shared_ptr<Surface> surface, POINT origin,
                                                              RegionData visible) {
    auto dc = CreateMemory();
    dc->state_.bitmap = {};
    dc->surface_ = std::move(surface);
    dc->origin_ = origin;
    dc->visible_ = std::move(visible);
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateMeasuring(const RECT& area) {
    auto dc = CreateMemory();
    dc->state_.bitmap = {};
    dc->measured_ = area;
    return dc;
}

Surface* DeviceContext::Target() const {
    if (surface_) return surface_.get();
    return state_.bitmap ? &state_.bitmap->Pixels() : nullptr;
}

RegionData DeviceContext::DeviceArea() const {
    if (!surface_ && state_.bitmap) return RegionData(state_.bitmap->Pixels().Bounds());
    if (!surface_) return measured_ ? RegionData(*measured_) : RegionData();
    RECT bounds = surface_->Bounds();
    RegionData area(RECT{bounds.left - origin_.x, bounds.top - origin_.y, bounds.right - origin_.x,
                         bounds.bottom - origin_.y});
    return area.Intersect(visible_);
}

const RegionData& DeviceContext::Clip() {
    if (!clipCache_) {
        RegionData area = DeviceArea();
        clipCache_ = state_.clip ? area.Intersect(*state_.clip) : std::move(area);
    }
    return *clipCache_;
}

RECT DeviceContext::ToDeviceOrdered(const RECT& logical) const {
    RECT r = state_.mapping.ToDevice(logical);
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

std::vector<POINT> DeviceContext::ToDevice(const POINT* logical, int count) const {
    std::vector<POINT> points;
    if (logical == nullptr || count <= 0) return points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) points.push_back(state_.mapping.ToDevice(logical[i]));
    return points;
}

RegionData DeviceContext::ToDevice(const RegionData& logical) const {
    const auto& m = state_.mapping;
    if (m.WindowExt().cx == m.ViewportExt().cx && m.WindowExt().cy == m.ViewportExt().cy) {
        POINT shift = m.ToDevice(POINT{0, 0});
        RegionData moved(logical);
        moved.Offset(shift.x, shift.y);
        return moved;
    }
    RegionData mapped;
    for (const RECT& r : logical.Rects()) mapped = mapped.Union(RegionData(ToDeviceOrdered(r)));
    return mapped;
}

int DeviceContext::Save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    int count = static_cast<int>(saved_.size());
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return false;
    state_ = saved_[level - 1];
    saved_.resize(level - 1);
    ClipChanged();
    return true;
}

Pixel DeviceContext::TargetPixel(COLORREF color) const {
    Pixel p = ColorToPixel(color);
    Surface* target = Target();
    return target != nullptr && target->IsMonochrome() ? ToMonoPixel(p) : p;
}

PaintSource DeviceContext::PenSource() const {
    return PaintSource::Solid(TargetPixel(state_.pen ? state_.pen->Color() : 0));
}

PaintSource DeviceContext::BackgroundSource() const {
    return PaintSource::Solid(TargetPixel(state_.bkColor));
}

std::optional<PaintSource> DeviceContext::BrushSource(const GdiBrush& brush) const {
    Surface* target = Target();
    GdiBrush::Context context{ColorToPixel(state_.textColor), ColorToPixel(state_.bkColor),
                              state_.bkMode == TRANSPARENT, target != nullptr && target->IsMonochrome(),
                              state_.brushOrg};
    return brush.Realise(context);
}

std::optional<PaintSource> DeviceContext::CurrentBrushSource() const {
    if (!state_.brush) return std::nullopt;
    return BrushSource(*state_.brush);
}

void DeviceContext::AddDamage(const RECT& device) {
    damage_.Add(RECT{device.left + origin_.x, device.top + origin_.y, device.right + origin_.x, device.bottom + origin_.y});
}

void DeviceContext::Record(DrawRecord record) {
    if (!recording_) return;
    record.clipBox = Clip().Bounds();
    recording_->push_back(std::move(record));
}

DrawRecord DeviceContext::MakeRecord(DrawOp op) const {
    DrawRecord record;
    record.op = op;
    if (state_.pen) {
        state_.pen->Describe(sizeof(record.pen), &record.pen);
        record.pen.lopnWidth.x = state_.mapping.ToDeviceWidth(state_.pen->Width());
    }
    if (state_.brush) state_.brush->Describe(sizeof(record.brush), &record.brush);
    record.rop = static_cast<DWORD>(state_.mixMode);
    return record;
}

}  // namespace plat::detail
