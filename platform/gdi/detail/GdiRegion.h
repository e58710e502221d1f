#pragma once
// A region object: a set of pixels in device coordinates.

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/RegionData.h"

namespace plat::detail {

class GdiRegion : public GdiObjectBase {
public:
    explicit GdiRegion(RegionData data) : data_(std::move(data)) {}

    UINT Type() const override;
    int Describe(int size, void* out) const override;

    const RegionData& Data() const { return data_; }
    void SetData(RegionData data) { data_ = std::move(data); }

private:
    RegionData data_;
};

}  // namespace plat::detail
