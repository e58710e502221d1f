/*
 * Stateless checks on texts, reporting by return value: the search gives an index or -1, the two
 * field checks give 1 or 0. They test only the form of a text.
 */
#include "info/service/ServiceTextApi.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 6> kMobilePrefixes = {"13", "14", "15", "17", "18", "19"};

}  // namespace

int FindStringNoCase(const std::vector<CString>& items, std::string_view text, int start) {
    if (text.empty() || start < 0) return -1;
    const CString wanted(text);
    // A start past the end skips the loop and yields -1, so a caller can go on from a hit at 3
    // with start 4.
    for (std::size_t at = static_cast<std::size_t>(start); at < items.size(); ++at) {
        if (items[at].CompareNoCase(wanted) == 0) return static_cast<int>(at);
    }
    return -1;
}

int IsPhoneNumber(const CString& text, int minimum, bool anyPrefix) {
    // The minimum counts blanks and hyphens too: "138-0013" has length 8.
    if (text.IsEmpty() || (minimum > 0 && text.GetLength() < minimum)) return 0;
    const std::string_view number(text.str());
    if (!anyPrefix && std::none_of(kMobilePrefixes.begin(), kMobilePrefixes.end(),
                                   [&](const char* prefix) { return number.substr(0, 2) == prefix; })) {
        return 0;
    }
    return number.find_first_not_of(" -0123456789") == std::string_view::npos ? 1 : 0;
}

int IsEmailAddress(const CString& text, int maximum) {
    const int length = text.GetLength();
    if (length == 0 || (maximum > 0 && length >= maximum)) return 0;
    const int at = text.Find('@');
    if (at <= 1 || at >= length - 2) return 0;
    return text.Find('@', at + 1) < 0 && text.Find('.', at + 1) > at ? 1 : 0;
}
