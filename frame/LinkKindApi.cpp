/*
 * Turns a link's kind word into its number by table position plus one: "URL" matches index 2 and
 * gives 3.
 */
#include "frame/LinkKindApi.h"

#include <array>
#include <cstddef>

int ParseLinkKind(const CString& kind) {
    static constexpr std::array<const char*, 5> kLinkKinds{"txt", "urlie", "url", "xiadan", "urlnotBar"};
    for (std::size_t i = 0; i < kLinkKinds.size(); ++i) {
        if (kind.CompareNoCase(kLinkKinds[i]) == 0) return static_cast<int>(i) + 1;
    }
    return 0;
}
