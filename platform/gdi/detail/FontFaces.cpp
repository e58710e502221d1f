/*
 * Looks up face names in one fixed table and gives the family list that stands in for each.
 * MapFontFace has an answer for any name, while InstalledFontFaces walks the same table and asks
 * FontEngine about each entry.
 */
#include "platform/gdi/detail/FontFaces.h"

#include <array>

#include "platform/base/CString.h"
#include "platform/gdi/detail/FontEngine.h"

namespace plat::detail {

struct Entry {
    const char* face;  // GBK
    FontFace mapping;
};

constexpr FontFace kSong{"AR PL UMing CN, Liberation Sans", true};
constexpr FontFace kHei{"WenQuanYi Micro Hei", false};
constexpr FontFace kSans{"Liberation Sans, AR PL UMing CN", false};
constexpr FontFace kMono{"Liberation Mono, AR PL UMing CN", false};
constexpr FontFace kSerif{"Liberation Serif, AR PL UMing CN", false};

constexpr std::array<Entry, 11> kTable{{
    {"宋体", kSong},
    {"新宋体", kSong},
    {"SimSun", kSong},
    {"System", kSong},
    {"楷体_GB2312", kSong},
    {"黑体", kHei},
    {"Arial", kSans},
    {"Tahoma", kSans},
    {"MS Sans Serif", kSans},
    {"Courier New", kMono},
    {"Times New Roman", kSerif},
}};

// Without a comma, find gives npos and substr keeps the whole list, as for kHei; "Liberation Sans,
// AR PL UMing CN" yields "Liberation Sans".
std::string_view FirstFamily(const char* families) {
    std::string_view list(families);
    return list.substr(0, list.find(','));
}

}  // namespace plat::detail

namespace plat::detail {

FontFace MapFontFace(std::string_view face) {
    for (const auto& entry : detail::kTable) {
        if (CString(face).CompareNoCase(entry.face) == 0) return entry.mapping;
    }
    return detail::kSong;
}

std::vector<std::string> InstalledFontFaces() {
    std::vector<std::string> faces;
    for (const auto& entry : detail::kTable) {
        // Only the first family counts, so a face with nothing but its fallback installed is left
        // out.
        if (FontEngine::Instance().IsFamilyInstalled(detail::FirstFamily(entry.mapping.families)))
            faces.emplace_back(entry.face);
    }
    return faces;
}

}  // namespace plat::detail
