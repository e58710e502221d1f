/*
 * Folds GBK text byte by byte for a hash and an equality test. Both walk the text through
 * ForEachFoldedByte, so texts that compare equal also hash equal, which an unordered map relies
 * on; a change to the folding has to reach both.
 */
#include "platform/core/detail/NoCaseText.h"

#include "platform/base/Fnv1aHash.h"
#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

// Calls visit(byte) for each byte of the text with single-byte letters
// lowered.
template <class Visit>
void ForEachFoldedByte(std::string_view text, Visit visit) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = GbkCharLength(text, pos);
        if (length == 1) {
            char c = text[pos];
            visit(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        } else {
            // A trail byte may have a letter's value: 0x81 0x41 passes unchanged, while a lone
            // 0x41 becomes 0x61.
            for (std::size_t i = 0; i < length; ++i) visit(text[pos + i]);
        }
        pos += length;
    }
}

}  // namespace

std::size_t NoCaseTextHash::operator()(std::string_view text) const {
    Fnv1aHash hash;
    ForEachFoldedByte(text, [&hash](char c) { hash.AddByte(static_cast<unsigned char>(c)); });
    return static_cast<std::size_t>(hash.Value());
}

bool NoCaseTextEqual::operator()(std::string_view a, std::string_view b) const {
    // Folding keeps the length, so texts of different sizes cannot match.
    if (a.size() != b.size()) return false;
    std::string foldedA;
    std::string foldedB;
    foldedA.reserve(a.size());
    foldedB.reserve(b.size());
    ForEachFoldedByte(a, [&foldedA](char c) { foldedA.push_back(c); });
    ForEachFoldedByte(b, [&foldedB](char c) { foldedB.push_back(c); });
    return foldedA == foldedB;
}

}  // namespace plat::detail
