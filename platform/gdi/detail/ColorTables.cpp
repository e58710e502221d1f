#include "platform/gdi/detail/ColorTables.h"

namespace plat::detail {

constexpr BYTE kStandard16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

constexpr BYTE kStatic20[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                   {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                   {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

RGBQUAD Quad(int r, int g, int b) {
    return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

std::vector<PALETTEENTRY> DefaultPaletteEntries() {
    std::vector<PALETTEENTRY> entries;
    for (const auto& c : detail::kStatic20) entries.push_back({c[0], c[1], c[2], 0});
    return entries;
}

std::vector<RGBQUAD> DefaultColorTable(int bitsPixel) {
    using detail::Quad;
    std::vector<RGBQUAD> table;
    if (bitsPixel == 1) return {Quad(0, 0, 0), Quad(255, 255, 255)};
    if (bitsPixel != 4 && bitsPixel != 8) return table;
    for (const auto& c : detail::kStandard16) table.push_back(Quad(c[0], c[1], c[2]));
    if (bitsPixel == 4) return table;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) table.push_back(Quad(r * 51, g * 51, b * 51));
        }
    }
    for (int i = 0; i < 24; ++i) table.push_back(Quad(8 + i * 10, 8 + i * 10, 8 + i * 10));
    return table;
}

}  // namespace plat::detail
