#pragma once
// A logical palette. Surfaces are true colour, so a palette only keeps its
// entries for those who read them back.

#include <vector>

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

class GdiPalette : public GdiObjectBase {
public:
    explicit GdiPalette(std::vector<PALETTEENTRY> entries) : entries_(std::move(entries)) {}

    UINT Type() const override;
    // The number of entries, as a WORD.
    int Describe(int size, void* out) const override;

    const std::vector<PALETTEENTRY>& Entries() const { return entries_; }

private:
    std::vector<PALETTEENTRY> entries_;
};

}  // namespace plat::detail
