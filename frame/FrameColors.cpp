#include "frame/FrameColors.h"

#include <cstddef>

#include "foundation/CPublicData.h"
#include "shell/CCompManLib.h"
#include "widgets/CListCtrlEx.h"

namespace {

// Colour item ids, in pairs: background and text first.
constexpr int kFramePairItems[] = {4, 5, 9, 10, 11, 6, 7, 15, 17, 18, 12, 13, 14, 16, 21, 22};
static_assert(std::size(kFramePairItems) == FrameColorTable{}.size());

FrameColorTable& FrameColors() {
    static FrameColorTable colors{};
    return colors;
}

}  // namespace

const FrameColorTable& GetFrameColors() { return FrameColors(); }

void LoadFrameColors(LONG_PTR arg) {
    CPublicData* settings = GetPublicData();
    if (settings == nullptr) return;
    FrameColorTable& colors = FrameColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ColorItem* item = settings->GetColorItem(kFramePairItems[i]);
        colors[i] = item != nullptr ? item->GetColor() : 0;
    }
    CListCtrlEx::SetFrameBackground(colors[0]);
    // The library is in the program; loaded now, its windows take the
    // colours from the first they open.
    CCompManLib* library = GetCompManLib();
    if (library->Load()) library->SetControlColor(arg, colors.data());
}
